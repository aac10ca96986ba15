#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/scene/MeshData.h"

namespace hw {

class StaticBatch;

// What an object looks like: a built-in shape scaled by `size`, or a mesh built
// by code, tinted by `colour`. The renderer draws it while it is live.
class MeshRenderer : public Component {
  public:
    enum class Shape { Box = 0, Cylinder = 1, Sphere = 2, Custom = 3 };

    MeshRenderer() = default;
    MeshRenderer(Shape shape, const Vec3& size, const Vec3& colour)
        : shape(shape), size(size), colour(colour) {}
    MeshRenderer(std::shared_ptr<const MeshData> mesh, const Vec3& colour = Vec3(1.f))
        : shape(Shape::Custom), colour(colour), mesh_(std::move(mesh)) {}

    Shape shape = Shape::Box;
    Vec3 size{1.f};    // of the built-in shape, before the object's scale
    Vec3 colour{1.f};  // multiplies the vertex colours
    // Glows by itself: lamp heads, lit windows, traffic lights, signs.
    float emission = 0.f;
    // Never moves against the piece of the world it belongs to (the StaticBatch above it)
    // nor changes its look while live, so the renderer may draw it merged with the rest
    // of the piece. Set before it first goes live.
    bool isStatic = false;
    // The batch that draws this renderer merged, while it does; null otherwise.
    const StaticBatch* batch() const { return live_.index >= 0 ? batch_.get() : nullptr; }

    const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const MeshData> mesh) {
        mesh_ = std::move(mesh);
        shape = Shape::Custom;
    }

    static const ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class StaticBatch;
    std::shared_ptr<const MeshData> mesh_;
    LiveList<MeshRenderer>::Slot live_;
    Handle<StaticBatch> batch_;
};

}  // namespace hw

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Surface.h"

namespace hw {

// One corner of a triangle: where it is, which way it faces, its paint, and the
// surface its face is made of with the place on that surface's texture.
struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec3 colour{1.f};
    Vec2 uv{0.f};
    Surface surface = Surface::Plain;
};

// Triangles built by code on the CPU; the renderer uploads them once.
// Vertex colours multiply the renderer's colour, so one mesh can carry
// painted details (windows, lane markings) and still be tinted.
class MeshData {
  public:
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }
    size_t triangleCount() const { return indices_.size() / 3; }

    uint32_t addVertex(const MeshVertex& v);
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A flat four-sided face, corners in clockwise order seen from the front.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& colour);
    // The same with a surface and the texture places of its corners.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& colour,
                 Surface surface, const Vec2& uvA, const Vec2& uvB, const Vec2& uvC,
                 const Vec2& uvD);
    // Gives every vertex `surface`, its texture places from `uv(position, normal)`.
    template <class Uv>
    void paint(Surface surface, Uv uv) {
        for (MeshVertex& v : vertices_) {
            v.surface = surface;
            v.uv = uv(v.position, v.normal);
        }
    }
    // Appends `other` placed by `placement`.
    void append(const MeshData& other, const Mat4& placement = Mat4(1.f));

    // Smallest box holding every vertex; zero box when empty.
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

  private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace hw

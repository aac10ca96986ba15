#pragma once

#include <map>
#include <memory>

#include "engine/scene/MeshRenderer.h"
#include "render/GpuMesh.h"

namespace hw::render {

// GPU copies of the built-in shapes and of every mesh a MeshRenderer shares,
// uploaded on first use and dropped when the scene lets go of the mesh.
class MeshCache {
  public:
    struct Cached {
        GpuMesh mesh;
        Vec3 boundsMin{0.f}, boundsMax{0.f};  // in the mesh's own space
    };
    // Null when the renderer has no mesh to draw.
    const Cached* meshFor(const MeshRenderer& renderer);
    // Frees the GPU copies of meshes nobody holds any more.
    void collect();
    size_t size() const { return custom_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const MeshData> source;
        Cached cached;
    };
    std::map<MeshRenderer::Shape, Cached> shapes_;
    std::map<const MeshData*, Entry> custom_;
};

}  // namespace hw::render

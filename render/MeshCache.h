#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/MeshRenderer.h"
#include "render/GpuMesh.h"

namespace hw::render {

// One surface's triangles of a mesh, as the GPU keeps them, and the frame's batch of it.
struct MeshPart {
    Surface surface = Surface::Plain;
    GpuMesh mesh;
    // The frame's batch of this part, valid while `batchFrame` is the frame's.
    mutable int batch = -1;
    mutable uint64_t batchFrame = 0;
};

// A mesh split by surface (each drawn with its own texture, or none), with its bounds.
struct SplitMesh {
    std::vector<MeshPart> parts;
    Vec3 boundsMin{0.f}, boundsMax{0.f};  // in the mesh's own space

    // Splits `data`, each triangle by its first corner's surface; `paint` and `glow` go
    // into the vertices (a merged piece's renderers' colours), ground parts in order
    // (roads before verges before grass).
    static SplitMesh Of(const MeshData& data, const Vec3& paint = Vec3(1.f), float glow = 0.f);
    // From vertices already packed, by surface.
    static SplitMesh Of(std::vector<std::vector<GpuVertex>> vertices,
                        std::vector<std::vector<uint32_t>> indices, const Vec3& lo, const Vec3& hi);
    size_t bytes() const;
};

// GPU copies of the built-in shapes and of every mesh a MeshRenderer shares,
// uploaded on first use and dropped when the scene lets go of the mesh.
class MeshCache {
  public:
    // Null when the renderer has no mesh to draw.
    const SplitMesh* meshFor(const MeshRenderer& renderer);
    // Frees the GPU copies of meshes nobody holds any more.
    void collect();
    size_t size() const { return custom_.size(); }
    // What the cached meshes hold on the GPU.
    size_t bytes() const;

  private:
    struct Entry {
        std::weak_ptr<const MeshData> source;
        SplitMesh split;
    };
    std::map<MeshRenderer::Shape, SplitMesh> shapes_;
    std::map<const MeshData*, Entry> custom_;
};

}  // namespace hw::render

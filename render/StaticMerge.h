#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/MeshRenderer.h"
#include "engine/scene/StaticBatch.h"
#include "render/MeshCache.h"

namespace hw {
class Engine;
}

namespace hw::render {

// The merged meshes of the world's pieces: for each live StaticBatch, its static
// renderers' triangles in the piece's own space, painted with their colours and glow,
// one mesh per surface. Merged again when the batch's version moves on; dropped when
// the batch goes. Nothing is kept on the CPU.
class StaticMerge {
  public:
    struct Merged {
        Handle<StaticBatch> batch;  // a new batch at a gone one's address is merged anew
        uint64_t version = 0;
        SplitMesh mesh;
        int sources = 0;
        uint64_t seenFrame = 0;
    };

    // Brings every live batch's merged mesh up to date; forgets those of batches gone.
    void update(const Engine& engine, uint64_t frame);
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [batch, m] : merged_)
            f(*batch, m);
    }
    size_t bytes() const;
    // Pieces merged since the start.
    int64_t merges() const { return merges_; }

    // One set of renderers' triangles by surface, in the space that `worldToRoot` leads to,
    // packed as the GPU takes them; and the same uploaded.
    struct Packed {
        std::vector<std::vector<GpuVertex>> vertices;  // by surface
        std::vector<std::vector<uint32_t>> indices;
        Vec3 lo{1e30f}, hi{-1e30f};
    };
    static Packed Pack(const std::vector<MeshRenderer*>& renderers, const Mat4& worldToRoot);
    static SplitMesh Merge(const std::vector<MeshRenderer*>& renderers, const Mat4& worldToRoot);

  private:
    std::map<const StaticBatch*, Merged> merged_;
    int64_t merges_ = 0;
};

}  // namespace hw::render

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
// one mesh per surface. Merged again when the batch's version moves on and has held for
// a frame (a world being laid out shows every piece whole for its first frame, and
// hides most of them in the next: merging them all would more than double the memory
// the pieces take); dropped when the batch goes. Nothing is kept on the CPU.
class StaticMerge {
  public:
    struct Merged {
        Handle<StaticBatch> batch;  // a new batch at a gone one's address is merged anew
        uint64_t version = 0;       // the batch's version when last merged
        SplitMesh mesh;
        int sources = 0;
        uint64_t seenFrame = 0;
        uint64_t seenVersion = 0;   // the batch's version the frame before
        uint64_t changedFrame = 0;  // when it first differed from the merged one
    };

    // Whether a batch at `version` in `frame` is to be merged now: its version differs
    // from the merged one and has not moved since the frame before, or has differed
    // for two frames (a batch that changes every frame is still drawn). Until then the
    // frame draws what was merged before (nothing, for a new batch). Updates `m`'s
    // record of the versions seen.
    static bool Due(Merged& m, uint64_t version, uint64_t frame);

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

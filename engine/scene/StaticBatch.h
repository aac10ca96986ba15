#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace hw {

class MeshRenderer;

// Marks a piece of the world (a city, a road tile) whose static meshes the renderer
// may draw merged, one mesh for the whole piece, in the piece's own space: a static
// MeshRenderer (isStatic) under this object never moves against it nor changes its
// look while it is live. Whenever one of them goes live or stops, the version rises
// and the renderer merges the piece again; hiding and showing a piece with its block
// does that once. Headless, nothing is merged.
class StaticBatch : public Component {
  public:
    // Rises with each change of what the batch holds.
    uint64_t version() const { return version_; }
    void changed() { ++version_; }

    // The live static renderers under this object, down to (not into) another batch's
    // object; each is told that this batch draws it, until it stops being live.
    std::vector<MeshRenderer*> gather();

    // The batch that holds a static renderer's object: its nearest ancestor's (or its own).
    static StaticBatch* Above(const GameObject& object);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t version_ = 1;
    LiveList<StaticBatch>::Slot live_;
};

}  // namespace hw

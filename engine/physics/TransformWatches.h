#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace hw::physics {

struct BodyEntry;
struct ColliderEntry;

// What the physics layer keeps on one watched transform: the colliders and the body
// on its object. A change marks it dirty once until the next sync.
struct TransformWatch final : TransformWatcher {
    std::vector<TransformWatch*>* dirtyList = nullptr;
    std::vector<ColliderEntry*> colliders;
    BodyEntry* body = nullptr;
    bool dirty = false;
    bool attached = false;  // the transform reports to it
    bool empty() const { return colliders.empty() && !body; }
    void transformChanged(Transform&) override {
        if (dirty) return;
        dirty = true;
        dirtyList->push_back(this);
    }
};

// The transforms that carry colliders or bodies, and those of them moved by hand
// since the last sync.
class TransformWatches {
  public:
    TransformWatches() = default;
    ~TransformWatches();
    TransformWatches(const TransformWatches&) = delete;
    TransformWatches& operator=(const TransformWatches&) = delete;

    // The transform's watch, listening from now on.
    TransformWatch& watch(const Transform& t);
    TransformWatch* find(const Transform& t) const;
    // A watch whose colliders are all dormant stops listening, so that parking and
    // laying out hidden pieces costs nothing here; waking one listens again.
    void detachIfDormant(const Transform& t);
    void unwatchIfEmpty(const Transform& t);

    void setBody(const Transform& t, BodyEntry* body);
    // The nearest live body in the simulation on the collider's object or a parent.
    BodyEntry* bodyAbove(const Collider& c) const;

    // The watches changed since the last call, into `into` (what it held is dropped and
    // its room kept for the next ones); emptied ones among them stay alive until
    // `releaseRetired`.
    void takeDirty(std::vector<TransformWatch*>& into);
    bool anyDirty() const { return !dirty_.empty(); }
    void releaseRetired() { retired_.clear(); }

  private:
    std::unordered_map<const Transform*, std::unique_ptr<TransformWatch>> watches_;
    std::vector<TransformWatch*> dirty_;
    std::vector<std::unique_ptr<TransformWatch>> retired_;
    size_t bodies_ = 0;
};

}  // namespace hw::physics

#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace hw::physics {

// Bullet puts every new object into its tree of moving objects and a frame later
// moves those that stayed put into its tree of fixed ones: a shown road would be
// inserted twice, once in the frame after it appears and again in the next one.
// Static colliders and trigger volumes go straight into the fixed tree instead; one
// that moves later goes over to the moving tree as Bullet's own would.
class FixedFirstBroadphase : public btDbvtBroadphase {
  public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;

    // Between these, fixed objects wait; at the end they are built into one balanced
    // subtree in a single top-down pass and hung under the fixed tree's root, which
    // costs far less than walking the tree once per object. Nothing may query or
    // remove them in between.
    void beginBatch() { batching_ = true; }
    void endBatch();

    // Puts a leaf for each item (its box and what it holds) into `tree` as above: many
    // as one balanced subtree, a few one by one. The leaves come back in item order.
    static std::vector<btDbvtNode*> InsertMany(
        btDbvt& tree, const std::vector<std::pair<btDbvtVolume, void*>>& items);

  private:
    struct Item {
        btVector3 centre;
        btDbvtNode* leaf;
    };

    static btDbvtNode* NewNode();
    static btDbvtNode* Build(Item* first, Item* last);

    static constexpr size_t kMinGraft = 32;
    bool batching_ = false;
    std::vector<btDbvtProxy*> batch_;
};

}  // namespace hw::physics

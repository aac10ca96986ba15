#pragma once

#include <vector>

namespace hw {
class Collider;
class Engine;
}  // namespace hw

namespace hw::physics {

struct BodyEntry;
class BodyTable;
struct BulletWorld;
struct ColliderEntry;
struct TransformWatch;
class TransformWatches;

// Keeps Bullet's poses and the objects' transforms in step: objects moved by hand go
// to Bullet (only those: the watches list them), and after a step the dynamic
// bodies' poses go back to their transforms.
class TransformSync {
  public:
    TransformSync(Engine& engine, BulletWorld& bullet, TransformWatches& watches,
                  BodyTable& bodies);

    // Moves Bullet's objects to the transforms changed since the last call and
    // rebuilds bodies whose colliders moved against them. Returns the colliders
    // whose size changed with their scale: they must be registered afresh.
    std::vector<Collider*> pushMoved();
    // Dynamic bodies hand their new pose to their transforms.
    void pullBodies();

  private:
    Engine& engine_;
    BulletWorld& bullet_;
    TransformWatches& watches_;
    BodyTable& bodies_;
    // Kept from call to call, so that a sync allocates nothing of its own.
    std::vector<TransformWatch*> changed_;
    std::vector<ColliderEntry*> moved_;
    std::vector<BodyEntry*> movedBodies_, rebuilt_;
};

}  // namespace hw::physics

#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/ColliderEntry.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace hw::physics {

class BodyTable;
struct BulletWorld;
class ShapeCache;
class TransformWatches;

// The registered colliders. A static collider or a trigger volume is a Bullet object
// of its own, added in one batch with the others enabled since the last sync; a
// rigid body's solid collider is a child of the body's compound shape. A disabled
// static collider stays registered, dormant, until it is destroyed: pieces of a
// streamed world are hidden and shown again many times.
class ColliderTable {
  public:
    ColliderTable(Engine& engine, BulletWorld& bullet, ShapeCache& shapes,
                  TransformWatches& watches, BodyTable& bodies);
    ~ColliderTable();
    ColliderTable(const ColliderTable&) = delete;
    ColliderTable& operator=(const ColliderTable&) = delete;

    // Registers an enabled collider, or wakes a dormant one.
    void add(Collider& c);
    // Takes a live collider out of the simulation; false if it was not live.
    bool hide(const Collider& c);
    // Forgets the collider; false if it was not registered.
    bool remove(const Collider& c);
    // Registers it afresh, as it is now.
    void reregister(Collider& c);
    // Colliders below a new or removed body change owner: registers them again.
    void adopt(GameObject& root);

    // Takes the colliders hidden since the last sync (and not shown again) out of Bullet.
    void flushLeaving();
    // Adds the colliders enabled since the last sync to Bullet.
    void flushPending();

    ColliderEntry* find(const Collider& c) const;
    // Trigger volumes with an object of their own (static or carried by a body).
    const std::vector<ColliderEntry*>& triggers() const { return triggers_; }
    size_t liveCount() const { return live_; }
    // The groups that some solid collider without a body but the markers (in Bullet's
    // fixed tree, or moved out of it by hand) belongs to: a ray that sees none of them
    // need not look through the fixed tree.
    CollisionMask fixedGroups() const { return fixedSolid_.groups; }
    // The groups that some marker belongs to (they stand in the markers' tree).
    CollisionMask markerGroups() const { return markers_.groups; }
    // The groups that some trigger volume without a body sees: a body of none of them
    // meets no such volume.
    CollisionMask fixedTriggerSight() const { return fixedSight_.groups; }

  private:
    void wake(Collider& c, ColliderEntry& e);
    void stayOrLeave(ColliderEntry& e);
    void stopLeaving(ColliderEntry& e);
    void unlist(ColliderEntry& e);
    void addOwnObject(ColliderEntry& e);
    void queue(ColliderEntry& e);
    // How many fixed colliders are in each group bit (or see it), and the bits in use.
    struct GroupCount {
        std::array<size_t, 32> count{};
        CollisionMask groups = 0;
        void add(CollisionMask bits, bool up);
    };

    Engine& engine_;
    BulletWorld& bullet_;
    ShapeCache& shapes_;
    TransformWatches& watches_;
    BodyTable& bodies_;
    std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders_;
    // Colliders enabled since the last sync, added to Bullet together at their final pose.
    std::vector<ColliderEntry*> pending_;
    // Colliders disabled since the last sync, taken out of Bullet at its start.
    std::vector<ColliderEntry*> leaving_;
    std::vector<ColliderEntry*> triggers_;
    std::vector<ColliderEntry*> markerBatch_;  // markers of the batch being added
    size_t live_ = 0;
    GroupCount fixedSolid_, fixedSight_, markers_;
};

}  // namespace hw::physics

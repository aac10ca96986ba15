#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/physics/BodyEntry.h"
#include "engine/physics/Rigidbody.h"

namespace hw {
class Engine;
}

namespace hw::physics {

struct BulletWorld;
class ShapeCache;
class TransformWatches;

// The rigid bodies in the simulation: each one a Bullet body whose compound shape
// holds the solid colliders on its object and its children.
class BodyTable {
  public:
    using Map = std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>>;

    BodyTable(Engine& engine, BulletWorld& bullet, ShapeCache& shapes, TransformWatches& watches);
    ~BodyTable();
    BodyTable(const BodyTable&) = delete;
    BodyTable& operator=(const BodyTable&) = delete;

    // Puts the body into the simulation at its transform's pose, with no colliders yet.
    BodyEntry& add(Rigidbody& r);
    // Takes it out; its colliders and joints must have left it first.
    void remove(const Rigidbody& r);
    BodyEntry* find(const Rigidbody& r) const;
    const Map& all() const { return bodies_; }
    bool empty() const { return bodies_.empty(); }
    size_t size() const { return bodies_.size(); }

    // Puts the body's children, mass and flags into Bullet again; with
    // `refreshShapes` the children's shapes follow their objects' scales first.
    void rebuild(BodyEntry& b, bool refreshShapes = false);

    void setGravity(const Vec3& g);
    void addForce(BodyEntry& b, const Vec3& force, ForceMode mode);
    void addForceAtPosition(BodyEntry& b, const Vec3& force, const Vec3& point, ForceMode mode);
    void addTorque(BodyEntry& b, const Vec3& torque);

  private:
    Engine& engine_;
    BulletWorld& bullet_;
    ShapeCache& shapes_;
    TransformWatches& watches_;
    Map bodies_;
};

}  // namespace hw::physics

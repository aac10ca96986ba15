#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionFilter.h"

namespace hw {

class PhysicsWorld;
class Rigidbody;

// The geometry of a collider in its own object's space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};  // boxes
    float radius = 0.5f;     // spheres
};

// A shape that takes part in physics while it is live. Without a rigid body on
// its object or a parent it is static (roads, buildings, markers); with one it
// moves with that body. A trigger takes part in no contacts: it reports the
// colliders that enter and leave it, and ray casts pass through it. Its filter
// says which colliders it touches (a trigger: which it sees). In contacts the
// solid colliders of one rigid body count together, as the union of their
// filters; rays and volumes see each one by its own.
class Collider : public Component {
  public:
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const CollisionFilter& filter() const { return filter_; }
    void setFilter(const CollisionFilter& filter);

    // The live rigid body on this object or its nearest parent that has one.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Subclasses call this when their geometry changes.
    void shapeChanged();

  private:
    Vec3 center_{0.f};
    bool isTrigger_ = false;
    CollisionFilter filter_;
};

}  // namespace hw

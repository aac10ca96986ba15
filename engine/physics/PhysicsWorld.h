#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/RaySegment.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace hw {

class Collider;
class Engine;
class HingeJoint;

// The engine's physics: one per engine, created on first use. Each fixed step
// it advances the simulation by exactly one step, writes dynamic bodies back to
// their transforms and then calls OnTriggerEnter / OnTriggerExit /
// OnCollisionEnter on the behaviours of the objects involved. Objects moved by
// hand and colliders enabled are seen at once by queries: Bullet is brought up to
// date in one batch by the first query or step after them. Which colliders touch,
// and which ones volumes and rays see, their collision filters say.
class PhysicsWorld : public EngineSystem {
  public:
    // Rays longer than this are cut to it.
    static constexpr float kMaxRayLength = 100000.f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, created on first use.
    static PhysicsWorld& Of(Engine& engine);
    // The engine's world if it has one.
    static PhysicsWorld* Find(const Engine& engine);

    void fixedStep(float dt) override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // The nearest collider along the ray, skipping trigger volumes and any collider
    // that contains the origin. A ray sees the colliders whose group is in `sees`.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kMaxRayLength,
                                      CollisionMask sees = CollisionGroup::All);
    // The nearest collider along the ray that does not belong to `ignored` (a
    // vehicle's wheel rays start inside its own body).
    std::optional<RaycastHit> raycastIgnoring(const Rigidbody& ignored, const Vec3& origin,
                                              const Vec3& direction,
                                              float maxDistance = kMaxRayLength,
                                              CollisionMask sees = CollisionGroup::All);
    // The nearest hit of each of `rays` (none where it meets nothing), as raycastIgnoring
    // finds it for each, in `hits`: the broadphase is walked once for them all, which
    // suits rays that lie close together (a vehicle's wheels).
    void raycastsIgnoring(const Rigidbody& ignored, std::span<const RaySegment> rays,
                          CollisionMask sees, std::vector<std::optional<RaycastHit>>& hits);
    // The same, past the colliders of `own` and of its children instead of a body's:
    // each ray's nearest hit on anything else.
    void raycastsPast(const GameObject& own, std::span<const RaySegment> rays, CollisionMask sees,
                      std::vector<std::optional<RaycastHit>>& hits);
    // Every collider along the ray (same rules), nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kMaxRayLength,
                                       CollisionMask sees = CollisionGroup::All);

    size_t colliderCount() const;
    size_t bodyCount() const;
    // Joints that hold their two bodies now.
    size_t connectedJointCount() const;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;
    struct Impl;

    void addCollider(Collider& c);
    // A disabled collider leaves the simulation but keeps what it needs to come back.
    void hideCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void bodyChanged(Rigidbody& b);
    std::optional<Vec3> bodyVelocity(const Rigidbody& b) const;
    std::optional<Vec3> bodyAngularVelocity(const Rigidbody& b) const;
    void setBodyVelocity(Rigidbody& b, const Vec3& v);
    void setBodyAngularVelocity(Rigidbody& b, const Vec3& w);
    void addBodyForce(Rigidbody& b, const Vec3& force, ForceMode mode);
    void addBodyForceAtPosition(Rigidbody& b, const Vec3& force, const Vec3& point, ForceMode mode);
    void addBodyTorque(Rigidbody& b, const Vec3& torque);
    void addJoint(HingeJoint& j);
    void removeJoint(HingeJoint& j);
    bool jointConnected(const HingeJoint& j) const;
    float jointAngle(const HingeJoint& j) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace hw

#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {
class Collider;
class SphereCollider;
}  // namespace hw

namespace haulway {

class ShownWaypoints;
class TrafficManager;
class Waypoint;

// The traffic sphere: rides ahead of the player's truck, hands the waypoints that
// come into it to the manager as spawn points, and returns to the pool the cars
// that leave it. Waypoints are points: the sphere holds those of the shown ones
// (ShownWaypoints) within its radius of its centre, and a car while its collider
// meets the sphere. The sphere collider gives its size and place and takes no part
// in the physics, which would test every waypoint's collider against it each step.
class TrafficCollider : public hw::Behaviour {
  public:
    hw::Handle<TrafficManager> trafMan;

    // The sphere's centre and radius in the world.
    hw::Vec3 centre() const;
    float radius() const;
    // Whether the sphere holds the waypoint, as of its last sweep.
    bool holds(const Waypoint& waypoint) const;
    // Whether a collider meets the sphere now.
    bool meets(const hw::Collider& collider) const { return meets(collider, centre(), radius()); }

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    hw::SphereCollider* sphere() const;
    // The centre and radius of `s` (none: the object's place, no radius) in the world.
    hw::Vec3 centreOf(const hw::SphereCollider* s) const;
    float radiusOf(const hw::SphereCollider* s) const;
    static bool meets(const hw::Collider& collider, const hw::Vec3& centre, float radius);
    void sweepCars(const hw::SphereCollider& s, const hw::Vec3& centre, float radius);

    std::vector<hw::Handle<hw::GameObject>> carsInside_;
    std::vector<hw::GameObject*> carsNow_;
    ShownWaypoints* shown_ = nullptr;  // the engine's, found at the first sweep
};

}  // namespace haulway

#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CollisionFilter.h"

namespace hw {

class TrailerWheels;

// Keeps the camera object behind and above a target (the player's truck),
// easing towards its place each LateUpdate so turns and bumps look smooth.
// Whatever solid thing of the world stands between the target and the camera (a wall,
// a tree, a rise of the road) pulls the camera in front of it at once, by a bundle of
// rays as wide as the view's near plane cast from the target, and the camera eases back
// out as it clears: the view never shows the inside of a wall.
// Switch it off and on with setEnabled; with no target it stays where it is.
class FollowCamera : public Behaviour {
  public:
    Handle<GameObject> target;
    float distance = 14.f;   // metres behind the target
    float height = 6.5f;     // metres above it
    float lookAhead = 10.f;  // metres ahead of the target the view aims at
    float damping = 5.f;     // per second; 0 snaps
    // Further back and higher while the target tows a trailer, so that the trailer
    // does not fill the view.
    float towingDistance = 9.f;
    float towingHeight = 3.f;
    // The solid things that keep the camera in front of them: the world's (the traffic
    // has a group of its own), never the target's own colliders.
    CollisionMask obstacles = CollisionGroup::Default;
    float clearance = 0.5f;       // metres kept between the view and a solid face
    float pivotHeight = 2.5f;     // the rays start this high over the target
    float nearestDistance = 2.f;  // however close a wall, the camera stays this far out

    // The place nearest `wanted` (seen from `pivot`) in front of every solid thing
    // between the two, the view's near plane and the clearance kept clear.
    Vec3 unobstructed(const Vec3& pivot, const Vec3& wanted) const;
    // Whether the last frame's view was pulled in by something in the way.
    bool pulledIn() const { return pulledIn_; }

    void LateUpdate() override;
    // Puts the camera at its place at once (after a spawn or a teleport).
    void snap();

    // Whether a trailer under the target is shown now.
    bool towing() const;

    static const ExposedType& Exposed();

  private:
    void place(Vec3& eye, Vec3& focus);
    Vec3 pivot() const;
    bool pulledIn_ = false;

    // The target's trailers, looked up once per target (they are shown and hidden,
    // not added and removed).
    mutable std::vector<Handle<TrailerWheels>> trailers_;
    mutable const GameObject* scanned_ = nullptr;
};

}  // namespace hw

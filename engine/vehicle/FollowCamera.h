#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace hw {

class TrailerWheels;

// Keeps the camera object behind and above a target (the player's truck),
// easing towards its place each LateUpdate so turns and bumps look smooth.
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

    void LateUpdate() override;
    // Puts the camera at its place at once (after a spawn or a teleport).
    void snap();

    // Whether a trailer under the target is shown now.
    bool towing() const;

    static const ExposedType& Exposed();

  private:
    void place(Vec3& eye, Vec3& focus);

    // The target's trailers, looked up once per target (they are shown and hidden,
    // not added and removed).
    mutable std::vector<Handle<TrailerWheels>> trailers_;
    mutable const GameObject* scanned_ = nullptr;
};

}  // namespace hw

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace hw {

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

    void LateUpdate() override;
    // Puts the camera at its place at once (after a spawn or a teleport).
    void snap();

    static const ExposedType& Exposed();
    const ExposedType* exposed() const override { return &Exposed(); }
};

}  // namespace hw

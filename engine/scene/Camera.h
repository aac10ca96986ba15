#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"

namespace hw {

// The view the renderer draws from. With a target it trails behind and above
// the target each LateUpdate, easing towards its place so turns look smooth.
class Camera : public Behaviour {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1500.f;

    Handle<GameObject> target;
    float followDistance = 15.f;
    float followHeight = 7.5f;
    float lookAhead = 12.f;       // metres ahead of the target the view aims at
    float followSharpness = 6.f;  // per second; 0 snaps

    void LateUpdate() override;
    // Puts the camera at its follow place at once (after a teleport or a spawn).
    void snapToTarget();
    // Where the camera wants to be and look at for the target's placement.
    static void FollowPlacement(const Transform& target, float distance, float height,
                                float lookAhead, Vec3& eye, Vec3& focus);

    static const ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    LiveList<Camera>::Slot live_;
};

}  // namespace hw

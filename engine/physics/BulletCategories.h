#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace hw::physics {

// Bullet's filter categories as the physics layer uses them: static and kinematic
// objects never collide with each other, triggers take part in no pairs at all
// (their overlaps are tested by hand).
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kMaskSolid = btBroadphaseProxy::AllFilter ^ kGroupTrigger;
constexpr int kMaskFixed = kMaskSolid ^ kGroupStatic ^ kGroupKinematic;

}  // namespace hw::physics

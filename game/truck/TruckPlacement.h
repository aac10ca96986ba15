#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace haulway {

// Puts a truck (with the trailer it tows) down on the ground under `place` facing
// `heading` degrees, standing still at the height it rides at, so that it neither
// bounces off pressed-in springs, drops from the air nor sinks into the ground.
// `place` may lie on the ground or a little above it: the ground is looked for from
// a few metres higher up. The camera that follows the truck is put at its place behind it.
void PlaceTruck(hw::GameObject& truck, const hw::Vec3& place, float heading);

// How far the solid ground of the world's pieces (colliders tagged "Road") lies
// below `from`, looked for down to `search` metres; none when there is none.
std::optional<float> GroundBelow(hw::Engine& engine, const hw::Vec3& from, float search = 10.f);

// How high the origin of a truck on wheels rides above the ground at rest: its
// wheels' reach with the springs sagged under its weight. None without wheels.
std::optional<float> RideHeight(const hw::GameObject& truck);

}  // namespace haulway

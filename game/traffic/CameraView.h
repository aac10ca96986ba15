#pragma once

#include "engine/core/Math.h"

namespace hw {
class Engine;
}

namespace haulway {

// What the player's camera (the object tagged "MainCamera") sees closely: a point in front
// of it within the widest view a screen of the game gives, and near enough that a car
// going there would be missed. Traffic that leaves the road does so where this says no.
class CameraView {
  public:
    // Metres from the camera; further out the fog has taken much of a car.
    static constexpr float SeenWithin = 160.f;
    // The widest screen the game lays out for, width over height.
    static constexpr float WidestAspect = 2.2f;
    // Degrees added to either side of the view, for the car's own length.
    static constexpr float Margin = 5.f;

    // Whether the engine's camera can see `point`; false without a camera.
    static bool Sees(hw::Engine& engine, const hw::Vec3& point);
};

}  // namespace haulway

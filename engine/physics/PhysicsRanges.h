#pragma once

namespace hw {

// What a value set on a body, a collider or a joint from outside (the console) may be:
// finite, and within what the simulation holds up under. A truck drives at some 30 m/s;
// a body several times faster, turning many times a second, of a gram or of a thousand
// tonnes, soon reads as not a number.
struct PhysicsRanges {
    static constexpr double MostSpeed = 100.0;    // metres per second
    static constexpr double MostTurnRate = 20.0;  // radians per second
    static constexpr float LeastMass = 1.f;       // kilograms
    static constexpr float MostMass = 100000.f;
    static constexpr double MostDistance = 10000.0;  // metres: a place or a size
    static constexpr float LeastSize = 0.001f;
    static constexpr float MostAngle = 180.f;  // degrees, either way
};

}  // namespace hw

#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace hw {
class Engine;
class VehicleController;
}  // namespace hw

namespace haulway {

class FixedObstacles;
struct Footprint;

// The player's truck as the autopilot plans with it: the ground its body covers, how
// tight it turns at a crawl and, with a trailer coupled, where the coupling sits, how
// long the trailer is and where it points now. It tells whether a way keeps the truck and
// the trailer that follows it clear of the fixed things beside the road.
struct TruckShape {
    float halfWidth = 1.25f, halfLength = 3.6f;  // its body
    float rearAxle = -2.f;                       // along the truck from its centre
    float tightestRadius = 7.f;  // metres of its tightest turn at a crawl, at the rear axle
    bool towing = false;
    float hitch = -1.5f;  // the coupling, along the truck from its centre
    float trailerHalfWidth = 1.3f, trailerHalfLength = 6.f;
    float trailerCentre = 4.8f;  // from the coupling back to the trailer's middle
    float trailerAxle = 8.f;     // from the coupling back to the trailer's axles
    float trailerHeading = 0.f;  // where the trailer points now, radians about up from +z
    // Degrees the trailer may fold against the truck on a way (its coupling stops at 80).
    float mostFold = 78.f;

    // The shape of the truck `vehicle` drives and of the trailer coupled to it, if any.
    static TruckShape Of(hw::Engine& engine, const hw::VehicleController& vehicle);

    // The ground the truck covers standing at `at` facing `heading` (level, unit), with
    // `margin` metres all round.
    Footprint body(const hw::Vec3& at, const hw::Vec3& heading, float margin) const;

    // Whether the truck, driven from `path`'s first point through the others, keeps
    // `margin` metres clear of `obstacles`, and its trailer (following the coupling as it
    // does) keeps clear too without folding against the truck.
    bool clearAlong(const std::vector<hw::Vec3>& path, const FixedObstacles& obstacles,
                    float margin) const;
};

}  // namespace haulway

/*
 * Builds a wheel's rest geometry from the object that draws it, and counts the wheels touching
 * ground.
 */
#include "engine/vehicle/VehicleWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace hw {

VehicleWheel VehicleWheel::HangingFrom(const Transform& owner, GameObject& visual, float radius,
                                       float travel) {
    VehicleWheel w;
    w.visual = Handle<GameObject>(&visual);
    w.radius = radius > 0.f && std::isfinite(radius) ? radius : 0.5f;
    // True only when the fallback was taken; NaN also lands here, as it equals nothing.
    if (w.radius != radius)
        Log::Warning("Wheel '" + visual.name() + "': radius must be a positive number; using 0.5");
    const Vec3 hub = visual.transform().parent() == &owner
                         ? visual.transform().localPosition()
                         : owner.inverseTransformPoint(visual.transform().position());
    // The hub is the fully extended position, so the spring's top lies `travel` above it: hub
    // height 0.4 and travel 0.3 give 0.7.
    w.anchor = hub + math::Up * std::max(travel, 0.f);
    return w;
}

int VehicleWheel::CountGrounded(const std::vector<VehicleWheel>& wheels) {
    return static_cast<int>(
        std::count_if(wheels.begin(), wheels.end(), [](const auto& w) { return w.grounded; }));
}

}  // namespace hw

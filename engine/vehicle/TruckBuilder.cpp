/*
 * Assembles a truck from its layout: a root at the centre of mass, a box for the body and four or
 * six wheels. All heights are converted from above the road to relative to the root. The
 * controller is added before the wheels, since its suspension frequency sets their height and it
 * registers each one.
 */
#include "engine/vehicle/TruckBuilder.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"

namespace hw {

GameObject& TruckBuilder::Create(Engine& engine, const TruckLayout& layout, const Vec3& at,
                                 float heading, float roadY) {
    GameObject& root = engine.createObject(layout.name);
    const float comHeight = layout.centreOfMassHeight;
    // Only x and z of `at` count; the height comes from roadY.
    root.transform().setPositionAndRotation({at.x, roadY + comHeight, at.z},
                                            math::AngleAxis(heading, math::Up));
    root.addComponent<Rigidbody>().setMass(layout.mass);
    auto& controller = root.addComponent<VehicleController>();

    GameObject& body = engine.createObject("Body", &root.transform());
    // With the default layout the box centre sits 0.55 + 1.3 - 0.9 = 0.95 m above the root.
    body.transform().setLocalPosition(
        {0.f, layout.groundClearance + layout.bodySize.y * 0.5f - comHeight, 0.f});
    body.addComponent<BoxCollider>().setSize(layout.bodySize);

    // Wheels hang with the suspension out: the spring's rest sag lifts them to
    // about their radius above the road.
    const float g = 9.81f;
    const float omega = 2.f * 3.14159265f * controller.suspensionFrequency;
    const float sag = g / (omega * omega);
    // At 1.6 Hz the sag is about 0.097 m, so a 0.5 m wheel hangs with its hub 0.403 m above the
    // road. A frequency changed after Create alters the sag but not this height.
    const float hubY = layout.wheelRadius - comHeight - sag;
    const float x = layout.track * 0.5f;
    auto wheel = [&](const char* name, float side, float z, bool steers, bool driven) {
        GameObject& w = engine.createObject(name, &root.transform());
        // Placed before addWheel, which takes the visual's position as the fully hanging one.
        w.transform().setLocalPosition({side, hubY, z});
        controller.addWheel(w, layout.wheelRadius, steers, driven);
    };
    wheel("Wheel FL", -x, layout.frontAxle, true, false);
    wheel("Wheel FR", x, layout.frontAxle, true, false);
    wheel("Wheel RL", -x, layout.rearAxle, false, true);
    wheel("Wheel RR", x, layout.rearAxle, false, true);
    if (layout.twinRearAxle) {
        const float z2 = layout.rearAxle - layout.twinAxleSpacing;
        wheel("Wheel RL2", -x, z2, false, true);
        wheel("Wheel RR2", x, z2, false, true);
    }
    return root;
}

}  // namespace hw

/*
 * Copies the truck's position every frame, raised along the world's vertical axis, and leaves the
 * object's own rotation alone.
 */
#include "game/jobs/HoverOverTruck.h"

#include "game/base/DriveServices.h"

namespace haulway {

void HoverOverTruck::LateUpdate() {
    const DriveServices* drive = DriveServices::Of(engine());
    const hw::GameObject* truck = drive ? drive->truck() : nullptr;
    // With no truck the object stays where it was last put.
    if (!truck) return;
    transform().setPosition(truck->transform().position() + hw::Vec3(0.f, height, 0.f));
}

const hw::ExposedType& HoverOverTruck::Exposed() {
    static const auto table =
        hw::Exposure<HoverOverTruck>("HoverOverTruck").field("height", &HoverOverTruck::height);
    return table;
}

}  // namespace haulway

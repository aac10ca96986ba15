#include "game/jobs/TargetArrow.h"

#include <cmath>

namespace haulway {

void TargetArrow::LateUpdate() {
    if (!target) return;
    const hw::Vec3 to = target->transform().position() - transform().position();
    // Straight above or below the target there is no level direction: keep the last one.
    if (to.x * to.x + to.z * to.z < 1e-6f) return;
    const float heading = glm::degrees(std::atan2(to.x, to.z));
    transform().setRotation(hw::math::Euler(0.f, heading, 0.f));
}

const hw::ExposedType& TargetArrow::Exposed() {
    static const auto table =
        hw::Exposure<TargetArrow>("TargetArrow").field("target", &TargetArrow::target);
    return table;
}

}  // namespace haulway

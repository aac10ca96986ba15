/*
 * Exposes the truck's list of light objects by name.
 */
#include "game/sky/Lights.h"

namespace haulway {

const hw::ExposedType& Lights::Exposed() {
    static const auto table = hw::Exposure<Lights>("Lights").field("lights", &Lights::lights);
    return table;
}

}  // namespace haulway

/*
 * Registers the marker type by name, with no fields.
 */
#include "game/jobs/GetJobText.h"

namespace haulway {

const hw::ExposedType& GetJobText::Exposed() {
    static const auto table = hw::Exposure<GetJobText>("GetJobText");
    return table;
}

}  // namespace haulway

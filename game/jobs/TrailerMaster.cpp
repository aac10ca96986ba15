/*
 * Looks a cargo name up in the trailer's own list by exact, case-sensitive match, so an empty list
 * carries nothing.
 */
#include "game/jobs/TrailerMaster.h"

#include <algorithm>

namespace haulway {

bool TrailerMaster::Carries(const std::string& cargo) const {
    return std::find(cargoTypes.begin(), cargoTypes.end(), cargo) != cargoTypes.end();
}

const hw::ExposedType& TrailerMaster::Exposed() {
    static const auto table = hw::Exposure<TrailerMaster>("TrailerMaster")
                                  .field("cargoTypes", &TrailerMaster::cargoTypes);
    return table;
}

}  // namespace haulway

/*
 * Lists a mission point's linked objects by name; the header only forward-declares City, so its
 * definition is included here.
 */
#include "game/Source/Missions/MissionPoint.h"

#include "game/Source/WorldMaster/City.h"

namespace haulway {

const hw::ExposedType& MissionPoint::Exposed() {
    static const auto table = hw::Exposure<MissionPoint>("MissionPoint")
                                  .field("city", &MissionPoint::city)
                                  .field("getjobText", &MissionPoint::getjobText);
    return table;
}

}  // namespace haulway

/*
 * Draws a job's cargo at random and gives the exposure table the job's fields under their own
 * member names.
 */
#include "game/Source/Missions/Mission.h"

#include "engine/core/Engine.h"

namespace haulway {

void Mission::RandomizeCargoType() {
    // An empty list leaves cargoType as it was, since there is no entry to index.
    if (cargoTypes.empty()) return;
    hw::Engine* engine = hw::Engine::current();
    // The size is passed as the upper bound, so the draw relies on range leaving it out; without
    // an engine entry 0 is taken.
    int i = engine ? engine->random().range(0, static_cast<int>(cargoTypes.size())) : 0;
    cargoType = cargoTypes[static_cast<size_t>(i)];
}

const hw::ExposedType& Mission::Exposed() {
    static const auto table = hw::Exposure<Mission>("Mission")
                                  .field("_startCity", &Mission::_startCity)
                                  .field("_startPoint", &Mission::_startPoint)
                                  .field("_finishCity", &Mission::_finishCity)
                                  .field("_finishPoint", &Mission::_finishPoint)
                                  .field("reward", &Mission::reward)
                                  .field("distance", &Mission::distance)
                                  .field("active", &Mission::active)
                                  .field("cargoTypes", &Mission::cargoTypes)
                                  .field("cargoType", &Mission::cargoType)
                                  .operation("RandomizeCargoType", &Mission::RandomizeCargoType);
    return table;
}

}  // namespace haulway

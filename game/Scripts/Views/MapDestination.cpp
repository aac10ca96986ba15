/*
 * Hands the running job's destination to the map view on enabling, then polls it and hands it over
 * again when it differs from the last one.
 */
#include "game/Scripts/Views/MapDestination.h"

#include "game/Scripts/Views/MapView.h"
#include "game/Source/DataControl/GameData/Mission.h"
#include "game/Source/Missions/MissionMaster.h"
#include "game/Source/WorldMaster/City.h"

namespace haulway {

City* MapDestination::jobCity() const {
    const MissionMaster* mm = MissionMaster::instance.get();
    const Mission* job = mm ? mm->runningJob() : nullptr;
    return job ? job->finishCity() : nullptr;
}

void MapDestination::OnEnable() {
    City* city = jobCity();
    handed_ = city;
    if (view) view->destination = city;
}

void MapDestination::Update() {
    // Going through OnEnable keeps the remembered city and the view in step; a job that ends gives
    // null, which removes the ring.
    if (jobCity() != handed_) OnEnable();
}

const hw::ExposedType& MapDestination::Exposed() {
    static const auto table =
        hw::Exposure<MapDestination>("MapDestination").field("view", &MapDestination::view);
    return table;
}

}  // namespace haulway

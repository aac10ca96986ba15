/*
 * Looks up the running job's finish city each frame and compares it with the one last handed over;
 * a difference, including a change to or from no job, runs OnEnable again, which notes the city
 * and passes it to the view.
 */
#include "game/map/MapDestination.h"

#include "game/jobs/MissionMaster.h"
#include "game/map/MapView.h"
#include "game/save/Mission.h"
#include "game/world/City.h"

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
    if (jobCity() != handed_) OnEnable();
}

const hw::ExposedType& MapDestination::Exposed() {
    static const auto table =
        hw::Exposure<MapDestination>("MapDestination").field("view", &MapDestination::view);
    return table;
}

}  // namespace haulway

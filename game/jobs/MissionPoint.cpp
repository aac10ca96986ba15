#include "game/jobs/MissionPoint.h"

#include "engine/physics/Collider.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/Mission.h"
#include "game/world/City.h"

namespace haulway {

void MissionPoint::Start() {
    mm = MissionMaster::instance;
}

void MissionPoint::OnTriggerEnter(hw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (!mm) mm = MissionMaster::instance;
    if (!mm) return;
    if (mm->inMission) {
        const Mission* job = mm->runningJob();
        if (!job || job->finishPoint() != this) return;
        mm->WinMission();
        gameObject().setActive(false);
        return;
    }
    if (mm->currentMission.get() == this) {
        mm->ShowMissionScreen(false);
        return;
    }
    mm->currentMission = this;
    mm->ShowMissionScreen(true);
}

const hw::ExposedType& MissionPoint::Exposed() {
    static const auto table = hw::Exposure<MissionPoint>("MissionPoint")
                                  .field("city", &MissionPoint::city)
                                  .field("mm", &MissionPoint::mm)
                                  .field("getjobText", &MissionPoint::getjobText);
    return table;
}

}  // namespace haulway

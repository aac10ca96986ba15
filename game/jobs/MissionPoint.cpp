/*
 * Turns the player's truck entering or leaving the trigger volume into calls on the mission
 * master. While a job runs, only its delivery point responds, completing the job and then hiding
 * itself; with no job running, an entry opens the job screen. A hold set by AskOnceLeft silences
 * entries until the truck leaves, the point is disabled, or a second physics step begins with no
 * entry reported.
 */
#include "game/jobs/MissionPoint.h"

#include "engine/physics/Collider.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/Mission.h"
#include "game/world/City.h"

namespace haulway {

void MissionPoint::Start() {
    mm = MissionMaster::instance;
}

void MissionPoint::AskOnceLeft() {
    hold_ = Hold::Appearing;
    heldSteps_ = 0;
}

void MissionPoint::OnDisable() {
    // A hidden point hears no leave: once shown again it asks at the next entry.
    hold_ = Hold::None;
}

// The first call after AskOnceLeft counts to 1 and keeps the hold for that step's entry; the
// second counts to 2 and drops it. UntilLeft is not timed out here.
void MissionPoint::FixedUpdate() {
    // The step that reports an entry for a truck already inside runs after this call.
    if (hold_ == Hold::Appearing && ++heldSteps_ > 1) hold_ = Hold::None;
}

void MissionPoint::OnTriggerExit(hw::Collider& other) {
    if (other.gameObject().compareTag("Player")) hold_ = Hold::None;
}

void MissionPoint::OnTriggerEnter(hw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (hold_ != Hold::None) {
        hold_ = Hold::UntilLeft;
        return;
    }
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

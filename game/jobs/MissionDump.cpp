/*
 * Collects the state of the current job, the offers, the trailer, the arrow and the panel into one
 * JSON object for inspection. It reads the live objects and the labels as displayed, so a label
 * that disagrees with the job's record shows up in the result. Parts that do not exist are written
 * as null, which keeps the same top-level keys in every full dump.
 */
#include "game/jobs/MissionDump.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/base/DriveServices.h"
#include "game/jobs/InfoPanel.h"
#include "game/jobs/MissionMaster.h"
#include "game/jobs/MissionPoint.h"
#include "game/jobs/TargetArrow.h"
#include "game/jobs/TrailerMaster.h"
#include "game/save/DataContainer.h"
#include "game/save/Mission.h"
#include "game/world/Road.h"

namespace haulway {
namespace {

hw::Json PathOf(const hw::GameObject* o) {
    return o ? hw::Json(o->path()) : hw::Json(nullptr);
}

hw::Json Text(const hw::Handle<hw::Text>& label) {
    return label ? hw::Json(label->text) : hw::Json(nullptr);
}

}  // namespace

hw::Json MissionDump(const hw::Engine& engine) {
    MissionMaster* mm = MissionMaster::instance.In(engine);
    const DataContainer* dc = DataContainer::Of(engine);
    // Without a mission master or a data container the whole section is null, not an object of
    // nulls.
    if (!mm || !dc) return nullptr;
    hw::Json j{{"inMission", mm->inMission}};
    const Mission* job = mm->runningJob();
    // The stored slot number can outlast its job, so it is reported only while runningJob finds
    // one.
    j["slot"] = job ? hw::Json(dc->currentMission) : hw::Json(nullptr);
    j["job"] = job ? Mission::Exposed().toJson(job) : hw::Json(nullptr);
    hw::Json offers = hw::Json::array();
    for (const Mission& m : dc->missions)
        offers.push_back(Mission::Exposed().toJson(&m));
    j["offers"] = offers;
    j["offeredAt"] = PathOf(mm->currentMission ? &mm->currentMission->gameObject() : nullptr);
    j["missionRoad"] = mm->missionRoad ? hw::Json(mm->missionRoad->name) : hw::Json(nullptr);
    j["inverse"] = mm->inverse;
    // This goes through the same cached guide as the panel, so asking here may compute the way for
    // this frame.
    j["remaining"] = job ? hw::Json(mm->DistanceCounter()) : hw::Json(nullptr);
    j["deliveryPoint"] =
        PathOf(job && job->finishPoint() ? &job->finishPoint()->gameObject() : nullptr);
    hw::Json trailer = nullptr;
    const DriveServices* drive = DriveServices::Of(mm->engine());
    if (hw::GameObject* truck = drive ? drive->truck() : nullptr) {
        std::vector<TrailerMaster*> trailers;
        // MissionMaster passes a further true to reach trailers that are switched off; here it is
        // left out because only the trailer shown is wanted.
        truck->getComponentsInChildren<TrailerMaster>(trailers);
        if (!trailers.empty())
            trailer = {{"name", trailers.front()->gameObject().name()},
                       {"cargoTypes", trailers.front()->cargoTypes}};
    }
    j["trailer"] = trailer;
    if (const TargetArrow* arrow = mm->targetArrow.get()) {
        // Takes the parents into account: an arrow that is active itself but sits under a hidden
        // object counts as not shown.
        j["arrow"] = {{"shown", arrow->gameObject().activeInHierarchy()},
                      {"target", PathOf(arrow->target.get())},
                      {"heading", arrow->transform().eulerAngles().y}};
    } else {
        j["arrow"] = nullptr;
    }
    if (const InfoPanel* panel = mm->engine().findObjectOfType<InfoPanel>()) {
        const auto* button = panel->gameObject().getComponent<hw::Button>();
        j["panel"] = {{"city", Text(panel->cityNameText)},
                      {"distance", Text(panel->distText)},
                      {"button", button && button->enabled()}};
    } else {
        j["panel"] = nullptr;
    }
    return j;
}

}  // namespace haulway

/*
 * Polls the mission master every frame and rewrites the labels and the button's state, so job
 * changes need no notification. The distance comes from the master's guide, which also aims the
 * arrow.
 */
#include "game/jobs/InfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/jobs/JobTexts.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/DataContainer.h"
#include "game/save/Mission.h"

namespace haulway {

void InfoPanel::Start() {
    // The handle is taken once; if it is empty, Update treats that as no running job.
    mm = MissionMaster::instance;
    dc = DataContainer::Of(engine());
}

void InfoPanel::Update() {
    const Mission* job = mm ? mm->runningJob() : nullptr;
    // Set before the early return, so the button is also disabled when a job ends.
    if (auto* button = gameObject().getComponent<hw::Button>()) button->setEnabled(job != nullptr);
    if (!job) {
        if (cityNameText) cityNameText->text = "NO MISSION";
        if (distText) distText->text.clear();
        return;
    }
    if (cityNameText) cityNameText->text = JobTexts::CityName(job->finishCity());
    if (distText) distText->text = JobTexts::Distance(mm->DistanceCounter());
}

const hw::ExposedType& InfoPanel::Exposed() {
    static const auto table = hw::Exposure<InfoPanel>("InfoPanel")
                                  .field("mm", &InfoPanel::mm)
                                  .field("cityNameText", &InfoPanel::cityNameText)
                                  .field("distText", &InfoPanel::distText);
    return table;
}

}  // namespace haulway

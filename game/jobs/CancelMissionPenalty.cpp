/*
 * Fills the dialog's warning from the same Penalty calculation that MissionMaster::CancelMission
 * charges, so the text and the charge agree. For a reward of 5000 it names 500.
 */
#include "game/jobs/CancelMissionPenalty.h"

#include <string>

#include "game/jobs/MissionMaster.h"
#include "game/save/Mission.h"
#include "game/save/Wallet.h"

namespace haulway {

void CancelMissionPenalty::OnEnable() {
    const MissionMaster* mm = MissionMaster::instance.get();
    const Mission* job = mm ? mm->runningJob() : nullptr;
    // With no job running the label keeps the text it had.
    if (!penaltyText || !job) return;
    penaltyText->text = "IF YOU CANCEL YOUR JOB, PENALTY OF " +
                        Wallet::Label(MissionMaster::Penalty(job->reward)) + " WILL BE APPLIED.";
}

const hw::ExposedType& CancelMissionPenalty::Exposed() {
    static const auto table = hw::Exposure<CancelMissionPenalty>("CancelMissionPenalty")
                                  .field("penaltyText", &CancelMissionPenalty::penaltyText);
    return table;
}

}  // namespace haulway

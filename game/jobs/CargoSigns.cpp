/*
 * Matches each sign's cargo name with the running job's cargo type whenever the object is enabled.
 */
#include "game/jobs/CargoSigns.h"

#include "game/jobs/MissionMaster.h"
#include "game/save/Mission.h"

namespace haulway {

void CargoSigns::OnEnable() {
    const MissionMaster* mm = MissionMaster::instance.get();
    const Mission* job = mm ? mm->runningJob() : nullptr;
    // Signs that do not match are switched off too, which clears the lettering of an earlier job;
    // without a job they all go off.
    for (Sign& s : signs)
        if (s.lettering) s.lettering->setActive(job && job->cargoType == s.cargo);
}

std::string CargoSigns::shown() const {
    for (const Sign& s : signs)
        if (s.lettering && s.lettering->activeSelf()) return s.cargo;
    return {};
}

const hw::ExposedType& CargoSigns::Exposed() {
    static const auto table =
        hw::Exposure<CargoSigns>("CargoSigns").property("shown", [](const CargoSigns& c) {
            return c.shown();
        });
    return table;
}

}  // namespace haulway

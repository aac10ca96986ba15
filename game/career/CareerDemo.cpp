#include "game/career/CareerDemo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/autopilot/Autopilot.h"
#include "game/career/DriveLog.h"
#include "game/drive/GameMaster.h"
#include "game/garage/UpgradesMaster.h"
#include "game/jobs/MissionMaster.h"
#include "game/jobs/MissionPoint.h"
#include "game/save/DataContainer.h"
#include "game/truck/TruckConditionMaster.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

constexpr const char* ObjectName = "CareerDemo";
constexpr float FillSeconds = 30.f;  // most a refuel or repair is waited for
// The tank burns by the second, moving or not: a way is reckoned at a slow city pace, and
// with time to spare for a hold-up, a back-off and the way to a station after it.
constexpr float PlannedSpeed = 6.f;  // metres a second
constexpr float ReserveSeconds = 150.f;

// Clicks the button at `path` as a tap would; false when it is not there to be clicked.
bool Click(hw::Engine& engine, const std::string& path) {
    hw::GameObject* o = engine.find(path);
    hw::Button* b = o ? o->getComponent<hw::Button>() : nullptr;
    return b && b->Click();
}

bool Shown(const hw::Handle<hw::GameObject>& o) {
    return o && o->activeInHierarchy();
}

std::string Money(long amount) {
    return "$ " + std::to_string(amount);
}

}  // namespace

CareerDemo& CareerDemo::Of(hw::Engine& engine) {
    if (hw::GameObject* o = engine.find(ObjectName))
        if (auto* d = o->getComponent<CareerDemo>()) return *d;
    hw::GameObject& o = engine.createObject(ObjectName);
    o.surviveSceneLoads();
    return o.addComponent<CareerDemo>();
}

Autopilot& CareerDemo::pilot() {
    // Kept, not looked up by name each frame; the scene's autopilot goes with its scene.
    if (!pilot_) pilot_ = &Autopilot::Of(engine());
    return *pilot_;
}

DriveLog& CareerDemo::log() {
    if (!log_) log_ = &DriveLog::Of(engine());
    return *log_;
}

void CareerDemo::goTo(const std::string& target) {
    auto goal = AutopilotGoal::Resolve(engine(), target);
    if (auto* g = std::get_if<AutopilotGoal>(&goal)) pilot().driveTo(std::move(*g));
}

void CareerDemo::takeBestOffer() {
    MissionMaster* mm = MissionMaster::instance.get();
    const DataContainer* dc = DataContainer::Of(engine());
    if (!mm || !dc || !mm->selectMissionScreen) return;
    int best = -1;
    for (size_t i = 0; i < dc->missions.size(); ++i)
        if (best < 0 || dc->missions[i].reward > dc->missions[static_cast<size_t>(best)].reward)
            best = static_cast<int>(i);
    // A tank that would not last the job, or a worn truck, goes to the station first; the
    // offers wait at the next mission point.
    const float km = best < 0 ? 0.f : dc->missions[static_cast<size_t>(best)].distance;
    if (toStation(km * 1000.f)) {
        Click(engine(), mm->selectMissionScreen->path() + "/Close");
        return;
    }
    hw::GameObject* take =
        mm->selectMissionScreen->findChild("Job" + std::to_string(best) + "/Take");
    hw::Button* button = take ? take->getComponent<hw::Button>() : nullptr;
    if (!button || !button->Click()) {
        // No offer to take: the screen is closed and the career goes on.
        Click(engine(), mm->selectMissionScreen->path() + "/Close");
        step_ = Step::NEXT;
        return;
    }
    goTo("job");
    step_ = Step::JOB;
}

bool CareerDemo::closeScreens() {
    MissionMaster* mm = MissionMaster::instance.get();
    if (mm && Shown(mm->currentMissionScreen))
        return Click(engine(), mm->currentMissionScreen->path() + "/Continue");
    return false;
}

void CareerDemo::buyUpgrade() {
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc || dc->lastTruck < 0 || dc->lastTruck >= static_cast<int>(dc->trucksData.size()))
        return;
    const TruckData::UpgradesData& u = dc->trucksData[static_cast<size_t>(dc->lastTruck)].upgData;
    hw::GameObject* panel = engine().find("HUD/GarageScreen/UpgradePanel");
    const UpgradesMaster* um = panel ? panel->getComponent<UpgradesMaster>() : nullptr;
    if (!um) return;
    // The lowest of the three, the capacity (paid on every job) first among equals.
    struct Row {
        const char* name;
        int level;
    } rows[] = {{"CAPACITY", u.capacity}, {"FUEL TANK", u.fuel}, {"ENGINE", u.engine}};
    const Row* pick = &rows[0];
    for (const Row& r : rows)
        if (r.level < pick->level) pick = &r;
    const int top = static_cast<int>(um->upgPrices.size()) - 1;
    if (pick->level >= top || pick->level < 0) return;
    const int price = um->upgPrices[static_cast<size_t>(pick->level)];
    if (dc->userCash < price + reserve) return;
    const int cash = dc->userCash;
    // Through the pause screen's garage, as a player goes.
    if (!Click(engine(), "HUD/PauseButton")) return;
    Click(engine(), "HUD/PauseScreen/Garage");
    Click(engine(), "HUD/GarageScreen/Upgrades");
    Click(engine(), "HUD/GarageScreen/UpgradePanel/Row " + std::string(pick->name) + "/Buy");
    Click(engine(), "HUD/GarageScreen/UpgradePanel/Close");
    Click(engine(), "HUD/GarageScreen/Back");
    Click(engine(), "HUD/PauseScreen/Resume");
    if (dc->userCash < cash)
        log().note("purchase: " + std::string(pick->name) + " level " +
                   std::to_string(pick->level + 1) + ", " + Money(cash - dc->userCash));
}

float CareerDemo::FuelFor(float metres, float tank) {
    // A way longer than a tank lasts is driven in legs, refuelled when a quarter is burnt.
    return std::min(
        TruckConditionMaster::FuelBurnPerSecond * (metres / PlannedSpeed + ReserveSeconds),
        0.75f * tank);
}

bool CareerDemo::mustRefuel(float metresAhead) const {
    const TruckConditionMaster* tc = TruckConditionMaster::instance.get();
    const DataContainer* dc = DataContainer::Of(engine());
    return tc && dc && dc->userCash >= tc->refillPrice &&
           (tc->fuelCurrent < refuelBelow * tc->fuelMax ||
            tc->fuelCurrent < FuelFor(metresAhead, tc->fuelMax));
}

bool CareerDemo::toStation(float metresAhead) {
    const TruckConditionMaster* tc = TruckConditionMaster::instance.get();
    const DataContainer* dc = DataContainer::Of(engine());
    if (!tc || !dc) return false;
    // The fuel first: the tank runs dry by the clock, the truck's health only by crashes.
    if (mustRefuel(metresAhead)) {
        repairing_ = false;
    } else if (tc->healthCurrent < repairBelow * tc->healthMax && dc->userCash >= tc->repairPrice) {
        repairing_ = true;
    } else {
        return false;
    }
    goTo(repairing_ ? "station repair" : "station fuel");
    step_ = Step::TO_STATION;
    return true;
}

void CareerDemo::next() {
    const TruckConditionMaster* tc = TruckConditionMaster::instance.get();
    const DataContainer* dc = DataContainer::Of(engine());
    const TilesMaster* tm = TilesMaster::instance.get();
    GameMaster* gm = GameMaster::instance.get();
    if (!tc || !dc || !tm || !gm || !gm->playerCar) return;
    if (toStation(0.f)) return;
    buyUpgrade();
    const City* city = tm->activeCity.get();
    if (!city) {
        // Out on a road with nothing to do: on to the city ahead, by its station.
        repairing_ = false;
        goTo("station fuel");
        step_ = Step::TO_STATION;
        return;
    }
    // The nearest mission point of the city that the truck is not standing on.
    const hw::Vec3 p = gm->playerCar->transform().position();
    const MissionPoint* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& mp : city->missionPoints) {
        if (!mp || !mp->gameObject().activeInHierarchy()) continue;
        const float d = glm::distance(mp->transform().position(), p);
        if (d > 12.f && d < nearest) {
            nearest = d;
            best = mp.get();
        }
    }
    if (!best) return;  // the points come back a few seconds after a delivery
    lastPoint_ = best->gameObject().path();
    goTo(lastPoint_);
    step_ = Step::TO_POINT;
}

void CareerDemo::Update() {
    GameMaster* gm = GameMaster::instance.get();
    if (!gm || !gm->init || !gm->vehicle()) return;
    if (gm->state == GameMaster::GameState::LOSE) {
        // A lost career starts anew, as RESTART does, once the log has told the loss.
        if (!lostSeen_) {
            lostSeen_ = true;
            return;
        }
        lostSeen_ = false;
        log().note("a new career");
        step_ = Step::START;
        gm->Restart();
        return;
    }
    MissionMaster* mm = MissionMaster::instance.get();
    if (mm && !mm->inMission && Shown(mm->selectMissionScreen)) {
        takeBestOffer();
        return;
    }
    if (closeScreens()) return;
    Autopilot& ap = pilot();
    const auto state = ap.state();
    if (state == Autopilot::State::STUCK) {
        // Given up: a while later it tries again, from wherever the truck stands then.
        retryIn_ -= engine().time().deltaTime;
        if (retryIn_ > 0.f) return;
        retryIn_ = 10.f;
    }
    const TruckConditionMaster* tc = TruckConditionMaster::instance.get();
    DataContainer* dc = DataContainer::Of(engine());
    switch (step_) {
        case Step::START:
        case Step::NEXT:
            next();
            break;
        case Step::TO_POINT:
            if (state == Autopilot::State::ARRIVED || state == Autopilot::State::STUCK ||
                !ap.engaged() || mustRefuel(0.f))
                step_ = Step::NEXT;
            break;
        case Step::JOB:
            if (!mm || !mm->inMission) {
                ++jobs_;
                step_ = Step::NEXT;
            } else if (tc && dc && dc->userCash >= tc->refillPrice &&
                       tc->fuelCurrent <
                           FuelFor(ap.engaged() ? ap.metresLeft() : 0.f, tc->fuelMax)) {
                // Not enough fuel to get there, checked also while held up: the next
                // station on the way first.
                repairing_ = false;
                goTo("station fuel");
                step_ = Step::TO_STATION;
            } else if (!ap.engaged() || state == Autopilot::State::STUCK) {
                goTo("job");
            }
            break;
        case Step::TO_STATION:
            if (state == Autopilot::State::ARRIVED && tc && dc && gm) {
                hw::GameObject* offer = gm->stationOffer(repairing_);
                before_ = repairing_ ? tc->healthCurrent : tc->fuelCurrent;
                cashBefore_ = dc->userCash;
                waited_ = 0.f;
                if (offer && offer->activeInHierarchy() &&
                    Click(engine(), offer->path() + "/Pay") && dc->userCash < cashBefore_) {
                    step_ = Step::FILLING;
                } else {
                    step_ = mm && mm->inMission ? Step::JOB : Step::NEXT;
                    if (step_ == Step::JOB) goTo("job");
                }
            } else if (state == Autopilot::State::STUCK || !ap.engaged()) {
                step_ = mm && mm->inMission ? Step::JOB : Step::NEXT;
                if (step_ == Step::JOB) goTo("job");
            }
            break;
        case Step::FILLING: {
            waited_ += engine().time().deltaTime;
            const float now = repairing_ ? tc->healthCurrent : tc->fuelCurrent;
            const float most = repairing_ ? tc->healthMax : tc->fuelMax;
            if (now >= most || waited_ > FillSeconds) {
                char amount[32];
                std::snprintf(amount, sizeof amount, "%.0f", now - before_);
                log().note(std::string(repairing_ ? "repair: " : "refuel: ") + amount +
                           (repairing_ ? " points, " : " litres, ") +
                           Money(cashBefore_ - dc->userCash));
                step_ = mm && mm->inMission ? Step::JOB : Step::NEXT;
                if (step_ == Step::JOB) goTo("job");
            }
            break;
        }
    }
}

std::string CareerDemo::summary() const {
    const DriveLog* l = engine().find("DriveLog") ? &DriveLog::Of(engine()) : nullptr;
    const DataContainer* dc = DataContainer::Of(engine());
    char text[512];
    std::snprintf(text, sizeof text,
                  "summary: game time %s, %.1f km driven, %d jobs, earned $ %ld, spent $ %ld, "
                  "cash $ %d, %d crashes, %d tickets",
                  l ? l->clock().c_str() : "0:00:00", l ? l->metres / 1000.0 : 0.0,
                  l ? l->deliveries : 0, l ? l->earned : 0L, l ? l->spent : 0L,
                  dc ? dc->userCash : 0, l ? l->crashes : 0, l ? l->tickets : 0);
    return text;
}

const hw::ExposedType& CareerDemo::Exposed() {
    static const auto table = hw::Exposure<CareerDemo>("CareerDemo")
                                  .field("reserve", &CareerDemo::reserve)
                                  .field("refuelBelow", &CareerDemo::refuelBelow)
                                  .field("repairBelow", &CareerDemo::repairBelow)
                                  .property("jobs", [](const CareerDemo& d) { return d.jobs_; });
    return table;
}

}  // namespace haulway

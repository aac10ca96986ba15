/*
 * Keeps the running record of a drive: totals for distance, money, deliveries, crashes, tickets
 * and traffic, together with short texts about what just happened. Popups and a stuck autopilot
 * reach it as events, subscribed in Awake. The rest it finds by sampling in LateUpdate, where the
 * truck, cash and job are compared with the values kept from the previous frame and a difference
 * becomes a count or a text. Texts go to the onLine callback, stamped with the game clock, to the
 * list of frame notes, or to both.
 */
#include "game/career/DriveLog.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/vehicle/VehicleController.h"
#include "game/autopilot/Autopilot.h"
#include "game/base/GameEvents.h"
#include "game/drive/GameMaster.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/DataContainer.h"
#include "game/save/Mission.h"
#include "game/traffic/TrafficManager.h"
#include "game/truck/TruckConditionMaster.h"
#include "game/truck/TruckRescue.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

// Also the key by which the log is found again: CareerDemo::summary looks for an object of this
// name before it calls Of, so the two texts must stay equal.
constexpr const char* ObjectName = "DriveLog";

std::string Money(long amount) {
    return "$ " + std::to_string(amount);
}

std::string CityName(const City* city) {
    return city ? std::string(DataContainer::LocationName(city->location)) : std::string("?");
}

}  // namespace

// Finds the log by its object's name and creates it when there is none. The object outlives scene
// loads, so the totals carry on from one scene to the next.
DriveLog& DriveLog::Of(hw::Engine& engine) {
    if (hw::GameObject* o = engine.find(ObjectName))
        if (auto* log = o->getComponent<DriveLog>()) return *log;
    hw::GameObject& o = engine.createObject(ObjectName);
    o.surviveSceneLoads();
    return o.addComponent<DriveLog>();
}

void DriveLog::Awake() {
    // Popups are told apart by their exact message, so rewording one where it is raised ends its
    // counting here.
    engine().events().subscribe<PopupShown>(*this, [this](const PopupShown& p) {
        remember("popup " + p.message);
        if (p.message == "CARGO DELIVERED!") {
            ++deliveries;
            const DataContainer* dc = DataContainer::Of(engine());
            // The reward is paid right after the popup: the cash with it.
            line("delivered: " + Money(p.amount) + ", cash " +
                 Money((dc ? dc->userCash : 0) + p.amount));
        } else if (p.message == "SPEEDING TICKET") {
            ++tickets;
            line("ticket: " + Money(p.amount));
        }
    });
    engine().events().subscribe<AutopilotStuck>(*this, [this](const AutopilotStuck& s) {
        ++stuck;
        line("stuck: " + s.reason);
    });
}

// Game time as hours:minutes:seconds, cut to whole seconds: 3725.9 gives 1:02:05.
std::string DriveLog::clock() const {
    const long s = static_cast<long>(engine().time().time);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

void DriveLog::line(const std::string& text) {
    if (onLine) onLine("[" + clock() + "] " + text);
}

// Holds at most 32 notes: with 32 waiting, the next one empties the list and becomes its first
// entry.
void DriveLog::remember(std::string text) {
    // Read after each frame by a run's report; unread, they are let go.
    if (frameNotes_.size() >= 32) frameNotes_.clear();
    frameNotes_.push_back(std::move(text));
}

void DriveLog::note(const std::string& text) {
    remember(text);
    line(text);
}

void DriveLog::LateUpdate() {
    // The scene's pieces it reads are kept, and looked for again at most once a second.
    if ((lookAgain_ -= engine().time().unscaledDeltaTime) <= 0.f) {
        lookAgain_ = 1.f;
        if (!pilot_) pilot_ = Autopilot::Find(engine());
        if (!rescue_) rescue_ = engine().findObjectOfType<TruckRescue>();
    }
    if (const Autopilot* pilot = pilot_.get()) {
        if (pilot->plans() != plans_) remember("autopilot planned its way");
        plans_ = pilot->plans();
    }
    watchTruck();
    watchJob();
}

void DriveLog::watchTruck() {
    GameMaster* gm = GameMaster::instance.get();
    hw::VehicleController* vc = gm ? gm->vehicle() : nullptr;
    if (const DataContainer* dc = DataContainer::Of(engine())) {
        // The first reading serves as both start and last value, so the opening balance counts as
        // neither earned nor spent. After that the net change of a frame is booked: from 5000 to
        // 4400 adds 600 to spent. This runs before the checks for a truck, so cash is followed
        // without one too.
        if (!cashStart) cashStart = cashNow = dc->userCash;
        const int delta = dc->userCash - cashNow;
        (delta > 0 ? earned : spent) += std::abs(delta);
        cashNow = dc->userCash;
    }
    if (!gm || !vc || !gm->init) return;
    if (gm->state == GameMaster::GameState::LOSE) {
        // The flag keeps a loss to one line however many frames it lasts; it is cleared once the
        // game is out of that state.
        if (!lost_) line("drive lost: " + gm->LoseReason());
        lost_ = true;
        return;
    }
    lost_ = false;
    // Crashes of the truck driven now (a truck change starts a new count).
    if (vehicle_.get() != vc) {
        vehicle_ = vc;
        crashCount_ = vc->crashCount();
    }
    if (vc->crashCount() > crashCount_) {
        crashCount_ = vc->crashCount();
        // A crash is what the game charges for: the touches that follow one within its first
        // seconds cost nothing and are part of it.
        const TruckConditionMaster* tc = TruckConditionMaster::instance.get();
        const float health = tc ? tc->healthCurrent : 0.f;
        // lastHealth_ still holds the previous frame's health here, as it is updated only after
        // this test. A fall from 80 to 72 counts as a crash; a new touch that leaves it at 80 does
        // not.
        if (health < lastHealth_) {
            ++crashes;
            note("crash: health left " + std::to_string(static_cast<int>(health)));
        }
    }
    if (const TruckConditionMaster* tc = TruckConditionMaster::instance.get())
        lastHealth_ = tc->healthCurrent;
    const hw::Vec3 p = vc->transform().position();
    if (last_ && engine().time().deltaTime > 0.f) {
        // The truck's own way over the ground; a jump (put back by the game) is no drive.
        const float step = glm::distance(*last_, p);
        // At 25 metres a second and 60 frames a second a step is about 0.42 metres, far below the
        // limit.
        if (step < 5.f) metres += step;
    }
    last_ = p;
    if (const TruckRescue* rescue = rescue_.get()) {
        if (rescue->rescues() > rescueCount_) note("put back on the road by the game");
        // A count lower than the remembered one adds nothing and becomes the new base: after 3, a
        // reading of 0 adds 0, and a following 1 adds 1.
        rescues += std::max(0, rescue->rescues() - rescueCount_);
        rescueCount_ = rescue->rescues();
    }
    if (const TilesMaster* tm = TilesMaster::instance.get()) {
        // The address serves only to tell whether the piece changed; a city takes precedence over
        // a tile.
        const void* piece = tm->activeCity ? static_cast<const void*>(tm->activeCity.get())
                                           : static_cast<const void*>(tm->activeTile.get());
        if (piece != piece_ && piece_)
            remember(tm->activeCity ? "entered " + tm->activeCity->gameObject().name()
                                    : "entered tile " + tm->activeTile->gameObject().name());
        piece_ = piece;
    }
    if (gm->playing() && engine().time().timeScale > 0.f) {
        const TrafficManager* traffic = TrafficManager::instance.get();
        const int cars = traffic ? static_cast<int>(traffic->activeCars().size()) : 0;
        if (cars > cars_) remember("car spawned");
        cars_ = cars;
        // Summed per frame in play, so carFrames divided by playFrames is the average traffic: 4,
        // 6 and 5 cars over three frames make 15 / 3 = 5, with carsMost at 6.
        carFrames += cars;
        carsMost = std::max(carsMost, cars);
        ++playFrames;
    }
}

void DriveLog::watchJob() {
    const MissionMaster* mm = MissionMaster::instance.get();
    const bool running = mm && mm->inMission;
    if (running && !inMission_) {
        if (const Mission* job = mm->runningJob()) {
            char km[16];
            std::snprintf(km, sizeof km, "%.2f", job->distance);
            note("job taken: " + job->cargoType + " from " + CityName(job->startCity()) + " to " +
                 CityName(job->finishCity()) + ", " + km + " km, " + Money(job->reward));
        }
    }
    // Stored after the test above, so a job is told once, in the frame it begins.
    inMission_ = running;
}

const hw::ExposedType& DriveLog::Exposed() {
    static const auto table =
        hw::Exposure<DriveLog>("DriveLog")
            .property("kmDriven", [](const DriveLog& l) { return l.metres / 1000.0; })
            .field("deliveries", &DriveLog::deliveries)
            .field("crashes", &DriveLog::crashes)
            .field("tickets", &DriveLog::tickets)
            .field("stuck", &DriveLog::stuck)
            .field("rescues", &DriveLog::rescues)
            .field("earned", &DriveLog::earned)
            .field("spent", &DriveLog::spent);
    return table;
}

}  // namespace haulway

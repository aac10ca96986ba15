/*
 * Runs a job from offer to payment: it fills the job slots at a mission point, starts one, couples
 * its trailer, guides the truck, and ends the job by delivery or cancellation. The job records
 * live in the data container, while inMission here decides whether the chosen slot counts as
 * running; the methods reach that job through runningJob. State must therefore be changed before
 * the trailer, arrow or labels are refreshed. The arrow and the distance left share one guide,
 * cached for as long as its inputs stay the same.
 */
#include "game/jobs/MissionMaster.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/base/DriveServices.h"
#include "game/base/GameEvents.h"
#include "game/jobs/JobTexts.h"
#include "game/jobs/MissionPoint.h"
#include "game/jobs/RoadRoute.h"
#include "game/jobs/TargetArrow.h"
#include "game/jobs/TrailerMaster.h"
#include "game/save/DataContainer.h"
#include "game/save/Mission.h"
#include "game/save/Wallet.h"
#include "game/world/TilesMaster.h"

namespace haulway {

RegisteredInstance<MissionMaster> MissionMaster::instance;

namespace {

constexpr float DeliveredPointsDelay = 5.f;  // seconds of game time

// Money from a float: to the nearest integer, halves to the even neighbour.
int RoundMoney(float amount) {
    // With the default rounding mode, the penalty on a reward of 125 is 12.5 and becomes 12, while
    // on 135 it is 13.5 and becomes 14.
    return static_cast<int>(std::nearbyint(amount));
}

void SetText(const hw::Handle<hw::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

const hw::Handle<hw::Text>& Slot(const std::vector<hw::Handle<hw::Text>>& labels, size_t i) {
    // Static because a reference to it is returned. SetText skips the empty handle, so a screen
    // may have fewer labels than there are job slots.
    static const hw::Handle<hw::Text> none;
    return i < labels.size() ? labels[i] : none;
}

hw::GameObject* Truck(hw::Engine& engine) {
    const DriveServices* drive = DriveServices::Of(engine);
    return drive ? drive->truck() : nullptr;
}

std::vector<TrailerMaster*> Trailers(const hw::GameObject& truck) {
    std::vector<TrailerMaster*> trailers;
    // The true includes trailers that are switched off; AddTrailer could not find the one to
    // switch on otherwise.
    truck.getComponentsInChildren<TrailerMaster>(trailers, true);
    return trailers;
}

// A straight line, not a way by road; a missing connector adds nothing.
float Metres(const hw::Handle<Connector>& a, const hw::Vec3& b) {
    return a ? glm::distance(a->transform().position(), b) : 0.f;
}

bool Joins(const Road& road, const City& a, const City& b) {
    return (road.startCity() == &a && road.finishCity() == &b) ||
           (road.startCity() == &b && road.finishCity() == &a);
}

// The neighbours of `start` that a road joins it to, in the order of its neighbors: a
// job goes by road, and a neighbour no road reaches would be a job of no distance.
std::vector<City*> Destinations(const TilesMaster& tm, const City& start) {
    std::vector<City*> out;
    for (const auto& n : start.neighbors)
        if (n && std::any_of(tm.roads.begin(), tm.roads.end(),
                             [&](const Road& road) { return Joins(road, start, *n); }))
            out.push_back(n.get());
    return out;
}

}  // namespace

void MissionMaster::singleton() {
    // An object that does not get the claim stops here, so it neither provides the service nor
    // listens for events.
    if (!instance.claim(*this)) return;
    engine().services().provide<JobServices>(*this, *this);
    listen();
}

void MissionMaster::listen() {
    // Repeated calls must not subscribe twice, or each shown piece would aim the arrow more than
    // once.
    if (listening_) return;
    listening_ = true;
    engine().events().subscribe<PieceShown>(*this,
                                            [this](const PieceShown&) { UpdateArrowRotation(); });
}

hw::GameObject& MissionMaster::pointObject(const MissionPoint& point) const {
    return point.gameObject();
}

hw::GameObject* MissionMaster::pointLabel(const MissionPoint& point) const {
    return point.getjobText.get();
}

Mission* MissionMaster::runningJob() const {
    DataContainer* dc = DataContainer::Of(engine());
    // The slot number is not reset when a job ends, so inMission has to be tested as well as the
    // range.
    if (!inMission || !dc || dc->currentMission < 0 ||
        dc->currentMission >= static_cast<int>(dc->missions.size()))
        return nullptr;
    // Points into the container's vector: the pointer must not be kept across a change of that
    // vector's size.
    return &dc->missions[static_cast<size_t>(dc->currentMission)];
}

int MissionMaster::RandomReward(float km, int capacity, hw::Random& random) {
    // For 10 km the random part lies between 4800 and 6600. A capacity of 2 adds 20000 * 0.05 =
    // 1000, so the reward falls between 5800 and 7600.
    const float r = random.range(km * 600.f * 0.8f, km * 600.f * 1.1f);
    return RoundMoney(r + static_cast<float>(capacity * 10000) * 0.05f);
}

int MissionMaster::Penalty(int reward) {
    return RoundMoney(static_cast<float>(reward) * 0.1f);
}

JobGuide MissionMaster::guide() const {
    const TilesMaster* tm = TilesMaster::instance.get();
    const hw::GameObject* truck = Truck(engine());
    const Mission* job = runningJob();
    // Everything the way depends on goes into the key. The frame count limits a result to one
    // frame, and the other entries catch a job, piece or truck position that changes within that
    // frame. A new input to JobGuide needs its own entry here.
    const GuideKey key{engine().time().frameCount,
                       tm ? static_cast<const void*>(tm->activeCity.get()) : nullptr,
                       tm ? static_cast<const void*>(tm->activeTile.get()) : nullptr,
                       job,
                       job ? static_cast<const void*>(job->finishPoint()) : nullptr,
                       truck ? truck->transform().position() : hw::Vec3(0.f)};
    if (guide_ && key == guideKey_) return *guide_;
    // The road map is kept across frames and matched by the tiles master's address alone, so it is
    // built again only for another world.
    if (tm && (!roads_ || roads_->world != tm)) roads_ = RoadRoute::MapOf(*tm);
    guide_ = JobGuide(tm, key.job, truck, tm ? &*roads_ : nullptr);
    guideKey_ = key;
    return *guide_;
}

bool MissionMaster::CanOffer(const MissionPoint& mp) {
    const TilesMaster* tm = TilesMaster::instance.get();
    // Uses the same list as RandomizeMissions, so a point that passes here has at least one
    // destination to draw from.
    return tm && mp.city && !Destinations(*tm, *mp.city).empty();
}

void MissionMaster::ShowMissionScreen(bool rand) {
    // Tested before the pause below; otherwise the game would be paused with no job screen to
    // show.
    if (!inMission && currentMission && !CanOffer(*currentMission)) {
        if (rand) RandomizeMissions(*currentMission);  // the slots hold no job
        hw::Log::Info("MissionMaster: no road leads from " + currentMission->gameObject().path() +
                      " to a neighbouring city: no jobs here");
        return;
    }
    if (DriveServices* drive = DriveServices::Of(engine())) drive->PauseManager();
    // A running job wins over rand: its record is one of the offer slots, and drawing new offers
    // would overwrite it.
    if (inMission) {
        UpdateMissionsInfo();
        if (currentMissionScreen) currentMissionScreen->setActive(true);
        return;
    }
    if (rand && currentMission) RandomizeMissions(*currentMission);
    // The labels are filled before the screen is activated, so it opens with the current offers.
    UpdateMissionsInfo();
    if (selectMissionScreen) selectMissionScreen->setActive(true);
}

void MissionMaster::UpdateMissionsInfo() {
    const DataContainer* dc = DataContainer::Of(engine());
    if (!dc) return;
    for (size_t i = 0; i < dc->missions.size(); ++i) {
        const Mission& job = dc->missions[i];
        SetText(Slot(cityNameText, i), JobTexts::CityName(job.finishCity()));
        SetText(Slot(rewardText, i), std::to_string(job.reward));
        SetText(Slot(cargoText, i), job.cargoType);
        SetText(Slot(distText, i), JobTexts::Distance(job.distance));
    }
    // These labels change only while a job runs; after it ends they keep its values until the next
    // one.
    if (const Mission* job = runningJob()) {
        SetText(curCityNameText, JobTexts::CityName(job->finishCity()));
        SetText(curRewardText, std::to_string(job->reward));
        SetText(curCargoText, job->cargoType);
        SetText(curDistText, JobTexts::Distance(job->distance));
    }
}

void MissionMaster::RandomizeMissions(MissionPoint& mp) {
    DataContainer* dc = DataContainer::Of(engine());
    TilesMaster* tm = TilesMaster::instance.get();
    City* start = mp.city.get();
    if (!dc || !tm || !start) {
        hw::Log::Warning("MissionMaster: no offers at a mission point without its city");
        return;
    }
    hw::Random& random = engine().random();
    const std::vector<City*> destinations = Destinations(*tm, *start);
    const size_t n = destinations.size();
    const size_t m = dc->missions.size();
    int capacity = 0;
    // The capacity of the last truck driven feeds the reward; an index outside the truck list
    // leaves it at 0, and the reward then depends on distance alone.
    if (dc->lastTruck >= 0 && dc->lastTruck < static_cast<int>(dc->trucksData.size()))
        capacity = dc->trucksData[static_cast<size_t>(dc->lastTruck)].upgData.capacity;
    for (size_t i = 0; i < m; ++i) {
        Mission& job = dc->missions[i];
        if (n == 0) {
            // No job: a destination that names no city.
            job._startCity = Mission::FindCity(start);
            job.setStartPoint(&mp);
            // Both indices are set to -1 so that the slot does not keep the destination of an
            // earlier offer.
            job._finishCity = job._finishPoint = -1;
            job.distance = 0.f;
            job.reward = 0;
            job.active = false;
            continue;
        }
        job.RandomizeCargoType();
        job._startCity = Mission::FindCity(start);
        job.setStartPoint(&mp);
        // With as many destinations as slots, each slot gets its own. Otherwise every slot draws
        // independently, so two slots may name the same city, and with more slots than cities some
        // must.
        City* finish =
            n == m ? destinations[i]
                   : destinations[static_cast<size_t>(random.range(0, static_cast<int>(n)))];
        job._finishCity = Mission::FindCity(finish);
        const int points = static_cast<int>(finish->missionPoints.size());
        MissionPoint* delivery =
            points > 0 ? finish->missionPoints[static_cast<size_t>(random.range(0, points))].get()
                       : nullptr;
        job.setFinishPoint(delivery);

        // Every length is taken inside one piece, so where the pieces stand does not matter.
        float total = 0.f;
        const hw::Vec3 pickUp = mp.transform().position();
        const hw::Vec3 drop = delivery ? delivery->transform().position() : hw::Vec3(0.f);
        for (const Road& road : tm->roads) {
            const City* from = road.startCity();
            const City* to = road.finishCity();
            if (from == start && to == finish) {
                total += RoadRoute::Length(road) + Metres(road.startCityCon, pickUp) +
                         Metres(road.finishCityCon, drop);
            } else if (from == finish && to == start) {
                // Driven backwards, the road's finish end is the one near the pick-up, so the
                // connectors swap. With 1500 m of road, 200 m to the pick-up and 300 m to the
                // drop, the total is 2000 m, or 2 km.
                total += RoadRoute::Length(road) + Metres(road.finishCityCon, pickUp) +
                         Metres(road.startCityCon, drop);
            }
        }
        job.distance = total / 1000.f;

        // Must follow the distance, which the reward is based on.
        job.reward = RandomReward(job.distance, capacity, random);
        job.active = false;
    }
    UpdateMissionsInfo();
}

bool MissionMaster::StartMission(int i) {
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc || i < 0 || i >= static_cast<int>(dc->missions.size())) {
        hw::Log::Warning("MissionMaster: there is no job slot " + std::to_string(i));
        return false;
    }
    Mission& job = dc->missions[static_cast<size_t>(i)];
    // Checked before inMission is set, so a refused job does not become the running one.
    if (!job.startCity() || !job.finishCity() || !job.finishPoint()) {
        hw::Log::Warning("MissionMaster: the job in slot " + std::to_string(i) +
                         " names a city or mission point this world does not have");
        job.active = false;
        return false;
    }
    UpdateMissionsInfo();
    // This and the slot number come before AddTrailer and UpdateArrowRotation, since both look the
    // job up through runningJob. CargoSigns does so too when it is enabled, and would write no
    // cargo if the trailer were shown first.
    inMission = true;
    dc->currentMission = i;
    job.active = true;
    AddTrailer();
    TilesMaster* tm = TilesMaster::instance.get();
    if (tm && tm->activeCity) tm->activeCity->CheckMissionPoints();
    UpdateArrowRotation();
    missionRoad = nullptr;
    inverse = false;
    // The job has started even without a tiles master; it just has no road recorded.
    if (!tm) return true;
    const City* start = job.startCity();
    const City* finish = job.finishCity();
    for (Road& road : tm->roads) {
        if (road.startCity() == start && road.finishCity() == finish) {
            // Points into the tiles master's own list of roads, so it holds only while that list
            // keeps its elements in place.
            missionRoad = &road;
            inverse = false;
        } else if (road.startCity() == finish && road.finishCity() == start) {
            missionRoad = &road;
            inverse = true;
        }
    }
    return true;
}

void MissionMaster::AddTrailer() {
    const Mission* job = runningJob();
    hw::GameObject* truck = Truck(engine());
    if (!job || !truck) return;
    // The first trailer that carries the cargo is taken, in the order the truck's children are
    // found. If none does, the job goes on without a trailer.
    for (TrailerMaster* t : Trailers(*truck))
        if (t->Carries(job->cargoType)) {
            t->gameObject().setActive(true);
            return;
        }
}

void MissionMaster::RemoveTrailer() {
    hw::GameObject* truck = Truck(engine());
    if (!truck) return;
    // Switches off every active trailer, not just the one matching the job, so no job is needed
    // here.
    for (TrailerMaster* t : Trailers(*truck))
        if (t->gameObject().activeSelf()) t->gameObject().setActive(false);
}

void MissionMaster::WinMission() {
    Mission* job = runningJob();
    // Also keeps a second call from paying the reward again, because the first one clears
    // inMission.
    if (!job) return;
    const int reward = job->reward;
    if (DriveServices* drive = DriveServices::Of(engine()))
        drive->ShowPopup("CARGO DELIVERED!", reward);
    Wallet(engine()).earn(reward);
    // Cleared before the arrow is updated: runningJob then returns null, the guide's key no longer
    // matches, and the arrow is hidden within the same frame.
    inMission = false;
    job->active = false;
    RemoveTrailer();
    UpdateArrowRotation();
    // After a delivery the points return only when the delay has passed, whereas CancelMission
    // brings them back at once.
    StartRoutine(ShowMissionPoints());
}

hw::Routine MissionMaster::ShowMissionPoints() {
    co_await hw::WaitSeconds(DeliveredPointsDelay);
    pointsBack();
}

void MissionMaster::CancelMission() {
    Mission* job = runningJob();
    if (!job) return;
    // The reward is still read from the record here; cancelling leaves it in its slot and only
    // clears the active mark.
    Wallet(engine()).charge(Penalty(job->reward));
    job->active = false;
    RemoveTrailer();
    inMission = false;
    UpdateArrowRotation();
    pointsBack();
}

void MissionMaster::pointsBack() {
    TilesMaster* tm = TilesMaster::instance.get();
    City* city = tm ? tm->activeCity.get() : nullptr;
    // Between cities there is no active city, and so no points to refresh.
    if (!city) return;
    city->CheckMissionPoints();
    for (auto& point : city->missionPoints)
        if (point) point->AskOnceLeft();
}

void MissionMaster::UpdateArrowRotation() {
    // Without an arrow the way is not worked out at all.
    if (targetArrow) guide().aim(*targetArrow);
}

float MissionMaster::DistanceCounter() {
    return guide().kilometres();
}

// Takes indices in place of a MissionPoint reference, so that the operation exposed as
// RandomizeMissions can be called with plain numbers. Indices out of range are ignored without a
// log entry.
void MissionMaster::RandomizeMissionsAt(int city, int point) {
    const TilesMaster* tm = TilesMaster::instance.get();
    if (!tm || city < 0 || city >= static_cast<int>(tm->citiesPool.size())) return;
    const City* c = tm->citiesPool[static_cast<size_t>(city)].get();
    if (!c || point < 0 || point >= static_cast<int>(c->missionPoints.size())) return;
    if (MissionPoint* mp = c->missionPoints[static_cast<size_t>(point)].get())
        RandomizeMissions(*mp);
}

const hw::ExposedType& MissionMaster::Exposed() {
    static const auto table =
        hw::Exposure<MissionMaster>("MissionMaster")
            .field("inMission", &MissionMaster::inMission)
            .field("currentMission", &MissionMaster::currentMission)
            .field("selectMissionScreen", &MissionMaster::selectMissionScreen)
            .field("currentMissionScreen", &MissionMaster::currentMissionScreen)
            .field("cityNameText", &MissionMaster::cityNameText)
            .field("rewardText", &MissionMaster::rewardText)
            .field("cargoText", &MissionMaster::cargoText)
            .field("distText", &MissionMaster::distText)
            .field("curCityNameText", &MissionMaster::curCityNameText)
            .field("curRewardText", &MissionMaster::curRewardText)
            .field("curCargoText", &MissionMaster::curCargoText)
            .field("curDistText", &MissionMaster::curDistText)
            .field("targetArrow", &MissionMaster::targetArrow)
            .property("missionRoad",
                      [](const MissionMaster& m) {
                          // The road is exposed by name, and as no value while none is set.
                          return m.missionRoad ? std::optional<std::string>(m.missionRoad->name)
                                               : std::nullopt;
                      })
            .field("inverse", &MissionMaster::inverse)
            .operation("ShowMissionScreen", &MissionMaster::ShowMissionScreen)
            .operation("StartMission", &MissionMaster::StartMission)
            .operation("WinMission", &MissionMaster::WinMission)
            .operation("CancelMission", &MissionMaster::CancelMission)
            .operation("AddTrailer", &MissionMaster::AddTrailer)
            .operation("RemoveTrailer", &MissionMaster::RemoveTrailer)
            .operation("UpdateArrowRotation", &MissionMaster::UpdateArrowRotation)
            .operation("UpdateMissionsInfo", &MissionMaster::UpdateMissionsInfo)
            .operation("RandomizeMissions", &MissionMaster::RandomizeMissionsAt)
            .operation("DistanceCounter", &MissionMaster::DistanceCounter);
    return table;
}

}  // namespace haulway

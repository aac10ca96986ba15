/*
 * Turns a name into a place to stop and ties that place to the city or road tile it stands in.
 * Resolve tries the fixed words first, then city names, then an object of that name, and hands
 * back either a goal or a message saying why there is none. Each goal is built by At, which finds
 * the piece by climbing to the root of the point's parents. Afterwards position and shown read the
 * live objects, so a goal follows its piece when that moves.
 */
#include "game/autopilot/AutopilotGoal.h"

#include <limits>

#include "engine/core/Engine.h"
#include "game/base/DriveServices.h"
#include "game/base/JobServices.h"
#include "game/jobs/MissionPoint.h"
#include "game/save/DataContainer.h"
#include "game/save/Mission.h"
#include "game/truck/GasRepairStation.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

// The station of the kind nearest ahead: the city's own in a city; on a road the next
// one along the road the truck drives, else the city's at the end it drives toward.
hw::GameObject* StationAhead(hw::Engine& engine, bool repair) {
    const TilesMaster* tm = TilesMaster::instance.get();
    const DriveServices* drive = DriveServices::Of(engine);
    const hw::GameObject* truck = drive ? drive->truck() : nullptr;
    if (!tm || !truck) return nullptr;
    auto kindIn = [&](const hw::GameObject& piece) -> hw::GameObject* {
        std::vector<GasRepairStation*> stations;
        piece.getComponentsInChildren<GasRepairStation>(stations, true);
        for (GasRepairStation* s : stations)
            if (s->repairStation == repair) return &s->gameObject();
        return nullptr;
    };
    if (const City* city = tm->activeCity.get()) return kindIn(city->gameObject());
    const Tile* tile = tm->activeTile.get();
    const Road* road = tile ? tile->parentRoad : nullptr;
    // Both connectors are needed to tell which way the road runs; without them no station is
    // found, even if one is near.
    if (!road || !tile->frontCon || !tile->rearCon) return nullptr;
    // Toward the finish city when the truck faces the way the tile's front faces.
    const hw::Vec3 along =
        tile->frontCon->transform().position() - tile->rearCon->transform().position();
    // Only the sign counts, so a truck standing askew still gets a direction; exactly sideways
    // counts as forward.
    const bool forward = glm::dot(truck->transform().forward(), along) >= 0.f;
    const hw::Vec3 p = truck->transform().position();
    hw::GameObject* best = nullptr;
    float bestAhead = std::numeric_limits<float>::infinity();
    for (const auto& t : road->tiles) {
        if (!t || !t->active) continue;
        hw::GameObject* s = kindIn(t->gameObject());
        if (!s) continue;
        // Far enough ahead to pull in, on the lane the truck drives.
        const float ahead =
            glm::dot(s->transform().position() - p, glm::normalize(along)) * (forward ? 1.f : -1.f);
        // Distance is measured along the current tile's line, not along the road's bends. Facing
        // the start city, a station at -80 on that line becomes 80 ahead. One at 20 is too close,
        // one behind is negative, and of 60 and 140 the 60 wins.
        if (ahead > 25.f && ahead < bestAhead) {
            bestAhead = ahead;
            best = s;
        }
    }
    if (best) return best;
    const City* end = forward ? road->finishCity() : road->startCity();
    return end ? kindIn(end->gameObject()) : nullptr;
}

}  // namespace

// Only the topmost object is asked for a city or tile, so a piece must be a root itself; anything
// under another root leaves both null.
PieceOf::PieceOf(const hw::GameObject& object) {
    const hw::Transform* t = &object.transform();
    while (t->parent())
        t = t->parent();
    city = t->gameObject().getComponent<City>();
    tile = t->gameObject().getComponent<Tile>();
}

AutopilotGoal AutopilotGoal::At(hw::GameObject& point, std::string name) {
    AutopilotGoal goal;
    goal.name = std::move(name);
    goal.point = &point;
    const PieceOf piece(point);
    goal.city = piece.city;
    goal.tile = piece.tile;
    // Kept because the handle may come up empty later; position then falls back to this spot,
    // which is not updated when the piece moves.
    goal.last_ = point.transform().position();
    return goal;
}

hw::Vec3 AutopilotGoal::position() const {
    // A hidden point (a paid delivery point hides itself) still stands in its piece.
    return point ? point->transform().position() : last_;
}

bool AutopilotGoal::shown() const {
    if (city) return city->active;
    if (tile) return tile->active;
    return false;
}

// The order decides clashes: an object called "job" can't be reached by that name, and a city wins
// over an object that shares its name.
std::variant<AutopilotGoal, std::string> AutopilotGoal::Resolve(hw::Engine& engine,
                                                                const std::string& text) {
    if (text == "job") {
        const JobServices* jobs = JobServices::Of(engine);
        const Mission* job = jobs ? jobs->runningJob() : nullptr;
        MissionPoint* point = job ? job->finishPoint() : nullptr;
        if (!point) return std::string("no job runs");
        return At(point->gameObject(), text);
    }
    if (text == "station fuel" || text == "station repair") {
        hw::GameObject* station = StationAhead(engine, text == "station repair");
        // "station " is 8 characters long, so "station fuel" leaves "fuel" for the message.
        if (!station) return "no " + text.substr(8) + " station on the way";
        return At(*station, text);
    }
    if (const TilesMaster* tm = TilesMaster::instance.get())
        for (const auto& c : tm->citiesPool)
            if (c && DataContainer::LocationName(c->location) == text) {
                if (!c->spawnPoint) return "no place to stop in " + text;
                AutopilotGoal goal = At(*c->spawnPoint, text);
                goal.wholeCity = true;
                return goal;
            }
    hw::GameObject* object = engine.find(text);
    if (!object) return "no city, station or object named '" + text + "'";
    AutopilotGoal goal = At(*object, text);
    // At accepts objects outside the world too, so a free object path is checked here; without a
    // piece, shown would stay false for good.
    if (!goal.city && !goal.tile) return "'" + text + "' is not in a city or on a road";
    return goal;
}

}  // namespace haulway

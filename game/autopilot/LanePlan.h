#pragma once

#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/autopilot/FixedObstacles.h"
#include "game/autopilot/TruckShape.h"

namespace hw {
class Engine;
}

namespace haulway {

class TrafficLight;

// What the autopilot keeps from one plan to the next: the fixed things of the shown
// pieces, and the turns round it has looked for room for (by the waypoint they start
// at, drawn in that waypoint's space, so that they go with their piece).
struct PlanMemory {
    explicit PlanMemory(hw::Engine& engine) : obstacles(engine) {}

    struct TurnRound {
        bool room = false;
        hw::Handle<hw::GameObject> onto;  // the waypoint of the lane running back it joins
        std::vector<hw::Vec3> way;        // from the waypoint it starts at, in its space
    };
    FixedObstacles obstacles;
    std::unordered_map<const hw::GameObject*, TurnRound> turns;
    bool turnsTowing = false;  // the turns were found for a truck with a trailer
    float turnsMargin = 0.f;   // and with this room kept to the fixed things

    // A piece was shown anew: what stood in it is read again.
    void forget(const hw::GameObject* piece) {
        obstacles.forget(piece);
        turns.clear();
    }
};

// The way over the lanes of the shown pieces from the truck to an aim: the lane
// waypoints to drive through, in order, following the graph's links (across the joints
// between pieces, and at a crossing the arm the way goes on by). Only links that lead
// on are taken, never back along the lane. Off the lanes the way is drawn out: from
// where the truck stands onto a lane, across the street to turn round where there is
// room, and from a lane to stop on a place beside it (a mission point, a station) facing
// along the street, so that it drives off again ahead. Every stretch drawn off the lanes
// keeps the truck and its trailer clear of the fixed things of the world, and turns no
// tighter than the truck can. The aim is a waypoint (where the way enters the next piece;
// the plan goes on beyond it along the lane, so that the truck sees the road ahead), or a
// place to stop on.
class LanePlan {
  public:
    struct Point {
        hw::Handle<hw::GameObject> node;  // the waypoint, or the one a drawn point goes with
        hw::Vec3 at{0.f};                 // where it stands
        hw::Vec3 local{0.f};              // a drawn point, in its waypoint's space
        bool drawn = false;               // a point off the lanes
        bool limited = false;             // a speed limit is in force there (town, village)
        hw::Handle<TrafficLight> light;   // a stop line's light
        // Metres to the left over which the way from here crosses lanes running the other
        // way: it waits here until no car comes along them.
        float crosses = 0.f;
    };
    std::vector<Point> points;  // the first is where the truck stood
    bool stops = false;         // the last point is the place to stop on

    // What a plan is made from besides the world's lanes: where the truck stands and
    // faces, its shape, and what the autopilot remembers.
    struct Setting {
        hw::Engine& engine;
        hw::Vec3 from;
        hw::Vec3 forward;
        const TruckShape& truck;
        PlanMemory& memory;
        float margin = 0.5f;  // metres kept clear of fixed things off the lanes
    };

    // To `node` (a lane waypoint) and on along its lane for `beyond` metres.
    static std::optional<LanePlan> ToNode(const Setting& s, const hw::GameObject& node,
                                          float beyond = 150.f);
    // Onto the lane nearest ahead (or by a turn round) and straight on along it for
    // `metres`, whatever the aim: from there a way to it may be found.
    static std::optional<LanePlan> Onward(const Setting& s, float metres);
    // To stop on `place`, which stands beside the shown lanes.
    static std::optional<LanePlan> ToPlace(const Setting& s, const hw::Vec3& place);

    // Where each point from `from` on, for `reach` metres, stands now (pieces move as the
    // world is laid out around the truck; what lies further is read when it comes near).
    // False when a waypoint of it is no longer shown.
    bool refresh(size_t from = 0, float reach = std::numeric_limits<float>::infinity());
    // The metres from point `i` to the end.
    float lengthFrom(size_t i) const;
};

}  // namespace haulway

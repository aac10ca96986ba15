#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {
class Engine;
}

namespace haulway {

class TrafficLight;

// The way over the lanes of the shown pieces from the truck to an aim: the lane
// waypoints to drive through, in order, following the graph's links (across the joints
// between pieces, and at a crossing the arm the way goes on by). Only links that lead
// on are taken, never back along the lane. The aim is a waypoint (where the way enters
// the next piece; the plan goes on beyond it along the lane, so that the truck sees the
// road ahead), or a place beside the lanes to stop on (a mission point, a station): the
// plan leaves the lane for it where it can turn in.
class LanePlan {
  public:
    struct Point {
        hw::Handle<hw::GameObject> node;  // the waypoint; null for the place to stop on
        hw::Vec3 at{0.f};                 // where it stands
        bool limited = false;             // a speed limit is in force there (town, village)
        hw::Handle<TrafficLight> light;   // a stop line's light
        bool turnRound = false;           // the start of a turn round across the street
    };
    std::vector<Point> points;
    bool stops = false;  // the last point is the place to stop on

    // To `node` (a lane waypoint) and on along its lane for `beyond` metres.
    static std::optional<LanePlan> ToNode(hw::Engine& engine, const hw::Vec3& from,
                                          const hw::Vec3& forward, const hw::GameObject& node,
                                          float beyond = 150.f);
    // To stop on `place`, which stands beside the shown lanes.
    static std::optional<LanePlan> ToPlace(hw::Engine& engine, const hw::Vec3& from,
                                           const hw::Vec3& forward, const hw::Vec3& place);

    // Where each waypoint stands now (pieces move as the world is laid out around the
    // truck). False when one of them is no longer shown.
    bool refresh();
    // The metres from point `i` to the end.
    float lengthFrom(size_t i) const;
};

}  // namespace haulway

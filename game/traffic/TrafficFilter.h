#pragma once

#include "engine/physics/CollisionFilter.h"

namespace haulway {

// The traffic's collision groups: cars and walkers are a group of their own, so
// that the traffic sphere sees nothing but them and the waypoints, while they
// still meet the truck and its trailer as anything solid does.
struct TrafficFilter {
    static constexpr hw::CollisionMask Group = 1u << 8;

    static constexpr hw::CollisionFilter Car() { return {Group, hw::CollisionGroup::All}; }
    static constexpr hw::CollisionFilter Sphere() {
        return {hw::CollisionGroup::Default, hw::CollisionGroup::Marker | Group};
    }
    // A look-ahead ray looks past the waypoints.
    static constexpr hw::CollisionMask LookAhead = hw::CollisionGroup::AllButMarkers;
};

}  // namespace haulway

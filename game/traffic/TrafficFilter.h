#pragma once

#include "engine/physics/CollisionFilter.h"

namespace haulway {

// The traffic's collision groups: cars and walkers are a group of their own, so
// that the traffic sphere sees nothing but them and the waypoints, while they
// still meet the truck and its trailer as anything solid does. The player's truck
// and its trailer are one too, solid to everything, so that a car's look-ahead ray
// asks for the nearest of them and the other cars alone.
struct TrafficFilter {
    static constexpr hw::CollisionMask Group = 1u << 8;
    static constexpr hw::CollisionMask PlayerGroup = 1u << 9;

    static constexpr hw::CollisionFilter Car() { return {Group, hw::CollisionGroup::All}; }
    static constexpr hw::CollisionFilter Player() { return {PlayerGroup, hw::CollisionGroup::All}; }
    static constexpr hw::CollisionFilter Sphere() {
        return {hw::CollisionGroup::Default, hw::CollisionGroup::Marker | Group};
    }
    // A volume that only the player's truck sets off (a piece's, a mission point's, a
    // station's, a speed zone's): the traffic drives through it unnoticed, so the
    // physics does not measure each car against it.
    static constexpr hw::CollisionFilter PlayerVolume() {
        return {hw::CollisionGroup::Default, hw::CollisionGroup::All & ~Group};
    }
    // A look-ahead ray sees the traffic, the truck and the trailer, and nothing else.
    static constexpr hw::CollisionMask LookAhead = Group | PlayerGroup;
};

}  // namespace haulway

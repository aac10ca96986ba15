#pragma once

#include <cstdint>

namespace hw {

// A set of collision groups, one bit per group.
using CollisionMask = std::uint32_t;

// The engine's groups. The game may name further bits for its own kinds of collider.
namespace CollisionGroup {
inline constexpr CollisionMask None = 0;
inline constexpr CollisionMask Default = 1u << 0;
// Markers exist to be found (lane waypoints): ray casts and trigger volumes see
// them, nothing collides with them.
inline constexpr CollisionMask Marker = 1u << 1;
inline constexpr CollisionMask All = ~CollisionMask{0};
// What a body stands on and runs into: a wheel's or a placement's ray sees this.
inline constexpr CollisionMask AllButMarkers = All & ~Marker;
}  // namespace CollisionGroup

// The group a collider belongs to and the groups it meets. Two solid colliders
// touch when each one's mask holds the other's group; a trigger volume reports the
// colliders whose group its mask holds (two volumes: each must see the other); a
// ray cast hits the colliders whose group is in the mask it is cast with.
struct CollisionFilter {
    CollisionMask group = CollisionGroup::Default;
    CollisionMask mask = CollisionGroup::All;

    // Found by rays and volumes, collides with nothing.
    static constexpr CollisionFilter Marker() {
        return {CollisionGroup::Marker, CollisionGroup::None};
    }

    constexpr bool touches(const CollisionFilter& other) const {
        return (group & other.mask) != 0 && (other.group & mask) != 0;
    }
    constexpr bool sees(CollisionMask groups) const { return (mask & groups) != 0; }

    friend constexpr bool operator==(const CollisionFilter&, const CollisionFilter&) = default;
};

}  // namespace hw

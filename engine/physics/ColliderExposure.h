#pragma once

#include <utility>

#include "engine/core/Exposure.h"
#include "engine/core/ValueRules.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRanges.h"

namespace hw {

// What every kind of collider exposes besides its own shape: centre, trigger switch,
// filter and enabled switch, added to the table of the kind `C`.
template <class C>
Exposure<C>&& ExposeColliderSettings(Exposure<C>&& table) {
    return std::move(table)
        .property(
            "center", [](const C& c) { return c.center(); },
            [](C& c, const Vec3& v) { c.setCenter(v); },
            rules::ComponentsBetween{-PhysicsRanges::MostDistance, PhysicsRanges::MostDistance})
        .property(
            "isTrigger", [](const C& c) { return c.isTrigger(); },
            [](C& c, bool v) { c.setTrigger(v); })
        .property(
            "collisionGroup", [](const C& c) { return c.filter().group; },
            [](C& c, CollisionMask g) {
                c.setFilter({g, c.filter().mask});
            })
        .property(
            "collisionMask", [](const C& c) { return c.filter().mask; },
            [](C& c, CollisionMask m) {
                c.setFilter({c.filter().group, m});
            })
        .property(
            "enabled", [](const C& c) { return c.enabled(); },
            [](C& c, bool v) { c.setEnabled(v); });
}

}  // namespace hw

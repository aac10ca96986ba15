/*
 * Answers whether a stretch of ground is free of fixed things, and how far a straight strip runs
 * clear. Colliders are read once per piece into the piece's own space and cached; refresh then
 * picks the active pieces and lays their things out in the world. Queries see only that last
 * layout, so refresh has to run after pieces move, appear or hide. Both queries go through near,
 * which sorts out far things cheaply before the exact overlap test.
 */
#include "game/autopilot/FixedObstacles.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/jobs/MissionPoint.h"
#include "game/world/TilesMaster.h"

namespace haulway {

// The list holds pointers into the map, which stay good while read adds more pieces, since an
// unordered_map doesn't move its elements when it grows.
void FixedObstacles::refresh() {
    shown_.clear();
    const TilesMaster* tm = TilesMaster::instance.get();
    if (!tm) return;
    for (const auto& c : tm->citiesPool)
        if (c && c->active) shown_.push_back(&read(c->gameObject()));
    for (const auto& t : tm->tilesPool)
        if (t && t->active) shown_.push_back(&read(t->gameObject()));
    for (Piece* piece : shown_)
        place(*piece);
}

void FixedObstacles::place(Piece& piece) {
    const hw::Transform& t = piece.root->transform();
    piece.at = t.position();
    piece.world.clear();
    piece.places.clear();
    for (const Thing& thing : piece.things) {
        const hw::Vec3 c = t.transformPoint(thing.centre);
        const hw::Vec3 a = t.transformDirection(thing.along);
        Footprint f;
        f.centre = {c.x, c.z};
        const float l = glm::length(hw::Vec2(a.x, a.z));
        // A direction that points almost straight up has no heading on the ground; a fixed one
        // stands in for it and avoids dividing by nearly zero.
        f.along = l > 1e-4f ? hw::Vec2(a.x, a.z) / l : hw::Vec2(0.f, 1.f);
        f.halfWidth = thing.halfWidth;
        f.halfLength = thing.halfLength;
        f.low = c.y - thing.below;
        f.high = c.y + thing.above;
        piece.world.push_back(f);
        piece.places.push_back(thing.place);
    }
}

void FixedObstacles::forget(const hw::GameObject* piece) {
    pieces_.erase(piece);
    // The list may point at the erased entry, so it is emptied whole; until the next refresh the
    // queries find nothing at all.
    shown_.clear();
}

FixedObstacles::Piece& FixedObstacles::read(const hw::GameObject& root) {
    auto [it, made] = pieces_.try_emplace(&root);
    Piece& piece = it->second;
    // A known piece returns as first read, so later changes to its colliders go unseen until
    // forget drops it.
    if (!made) return piece;
    piece.root = &root;
    std::vector<hw::BoxCollider*> boxes;
    root.getComponentsInChildren<hw::BoxCollider>(boxes, false);
    const hw::Transform& t = root.transform();
    for (const hw::BoxCollider* box : boxes) {
        const hw::GameObject& o = box->gameObject();
        const bool place = box->isTrigger() && o.getComponent<MissionPoint>() != nullptr;
        // Triggers are dropped unless they sit on a mission point, whose volume is kept and marked
        // as a place.
        if ((box->isTrigger() && !place) || !box->enabled() || o.compareTag("Road") ||
            box->filter().group == hw::CollisionGroup::Marker)
            continue;
        const Footprint f = Footprint::Of(*box);
        // The middle height is the anchor: a box from 1 to 7 gives 4, with 3 below and 3 above.
        const float y = 0.5f * (f.low + f.high);
        Thing thing;
        thing.centre = t.inverseTransformPoint({f.centre.x, y, f.centre.y});
        thing.along = t.inverseTransformDirection({f.along.x, 0.f, f.along.y});
        thing.halfWidth = f.halfWidth;
        thing.halfLength = f.halfLength;
        thing.below = y - f.low;
        thing.above = f.high - y;
        thing.place = place;
        // Grows to a circle round the root that holds everything: a thing at (30, 40) with a reach
        // of 5 makes it at least 55.
        piece.reach = std::max(piece.reach,
                               glm::length(hw::Vec2(thing.centre.x, thing.centre.z)) + f.reach());
        piece.things.push_back(thing);
    }
    return piece;
}

// Sieves by circles, first whole pieces, then single things, comparing squares to save the roots.
// A thing of half sizes 3 and 4 spans 5, so with a radius of 10 it is passed over beyond 15
// metres. Heights play no part here.
template <class Visit>
void FixedObstacles::near(const hw::Vec2& at, float radius, Visit visit) const {
    for (const Piece* piece : shown_) {
        const hw::Vec3 o = piece->at;
        const float r = piece->reach + radius;
        if (glm::dot(hw::Vec2(o.x, o.z) - at, hw::Vec2(o.x, o.z) - at) > r * r) continue;
        for (size_t i = 0; i < piece->world.size(); ++i) {
            const Footprint& f = piece->world[i];
            const float reach = radius + std::hypot(f.halfWidth, f.halfLength);
            const hw::Vec2 gap = f.centre - at;
            if (glm::dot(gap, gap) > reach * reach) continue;
            // A mission point is let through when an allowed point lies within its reach, a circle
            // rather than its exact box.
            if (piece->places[i] &&
                std::any_of(allowed_.begin(), allowed_.end(), [&](const hw::Vec2& p) {
                    return glm::length(p - f.centre) < f.reach();
                }))
                continue;
            visit(f);
        }
    }
}

bool FixedObstacles::hit(const Footprint& area) const {
    bool found = false;
    near(area.centre, area.reach(), [&](const Footprint& f) { found = found || f.overlaps(area); });
    return found;
}

float FixedObstacles::clearAhead(const hw::Vec3& from, const hw::Vec3& direction, float halfWidth,
                                 float most) const {
    const Footprint strip = Footprint::Strip(from, direction, most, halfWidth);
    float clear = most;
    near(strip.centre, strip.reach(), [&](const Footprint& f) {
        if (!f.overlaps(strip)) return;
        // The nearest corner of the thing along the strip.
        const hw::Vec2 across(f.along.y, -f.along.x);
        // All four corners count, even those outside the strip, so the result may fall short of
        // the real gap but not exceed it. Corners at 12, 14, 18 and 20 give 12; one behind the
        // start gives 0.
        for (float s : {-1.f, 1.f})
            for (float w : {-1.f, 1.f}) {
                const hw::Vec2 corner =
                    f.centre + s * f.halfLength * f.along + w * f.halfWidth * across;
                const float ahead = glm::dot(corner - hw::Vec2(from.x, from.z), strip.along);
                clear = std::min(clear, std::max(0.f, ahead));
            }
    });
    return clear;
}

}  // namespace haulway

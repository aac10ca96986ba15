#include "game/traffic/ShownWaypoints.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/traffic/Waypoint.h"

namespace haulway {

ShownWaypoints& ShownWaypoints::Of(hw::Engine& engine) {
    if (auto* index = engine.system<ShownWaypoints>()) return *index;
    return engine.addSystem(std::make_unique<ShownWaypoints>());
}

void ShownWaypoints::add(Waypoint& w) {
    if (w.shownGroup_ != Waypoint::NotShown) return;
    const hw::Transform* holder = w.transform().parent();
    auto [it, made] = groupOf_.try_emplace(holder, groups_.size());
    if (made) groups_.push_back({holder, {}});
    Group& g = groups_[it->second];
    w.shownGroup_ = it->second;
    w.shownIndex_ = g.members.size();
    g.members.push_back({&w, false});
    ++count_;
}

void ShownWaypoints::remove(Waypoint& w) {
    if (w.shownGroup_ == Waypoint::NotShown) return;
    auto& members = groups_[w.shownGroup_].members;
    const size_t i = w.shownIndex_;
    members[i] = members.back();
    members[i].waypoint->shownIndex_ = i;
    members.pop_back();
    w.shownGroup_ = Waypoint::NotShown;
    --count_;
}

bool ShownWaypoints::holds(const Waypoint& w) const {
    if (w.shownGroup_ == Waypoint::NotShown) return false;
    return groups_[w.shownGroup_].members[w.shownIndex_].held;
}

ShownWaypoints::Frame ShownWaypoints::frameOf(const Group& g, const hw::Vec3& centre,
                                              float radius) {
    Frame f;
    f.worldCentre = centre;
    f.worldRadius2 = radius * radius;
    if (!g.holder) {
        f.centre = centre;
        f.radius2 = f.worldRadius2;
        return f;
    }
    const hw::Vec3 s = g.holder->lossyScale();
    f.exact = std::abs(s.x - s.y) > 1e-4f * std::abs(s.x) ||
              std::abs(s.x - s.z) > 1e-4f * std::abs(s.x) || std::abs(s.x) < 1e-6f;
    if (f.exact) return f;
    f.centre = g.holder->inverseTransformPoint(centre);
    const float r = radius / std::abs(s.x);
    f.radius2 = r * r;
    return f;
}

bool ShownWaypoints::within(const Member& m, const Group& g, const Frame& f) {
    const hw::Transform& t = m.waypoint->transform();
    // One moved to another holder while shown, or under an unevenly scaled one, is
    // measured in the world.
    if (f.exact || t.parent() != g.holder) {
        const hw::Vec3 d = t.position() - f.worldCentre;
        return glm::dot(d, d) <= f.worldRadius2;
    }
    const hw::Vec3 d = t.localPosition() - f.centre;
    return glm::dot(d, d) <= f.radius2;
}

}  // namespace haulway

/*
 * Groups waypoints by their parent transform and works out which of them lie in a sphere. add and
 * remove keep groupOf_, groups_, live_ and the group and index numbers stored in each waypoint in
 * step, because remove and holds go straight to a member by those numbers. A query turns the
 * sphere into a group's space with frameOf, lets sideOf settle the whole group by its ball where
 * it can, and leaves the rest to within, member by member.
 */
#include "game/traffic/ShownWaypoints.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/traffic/Waypoint.h"

namespace haulway {

ShownWaypoints& ShownWaypoints::Of(hw::Engine& engine) {
    if (auto* index = engine.system<ShownWaypoints>()) return *index;
    return engine.addSystem(std::make_unique<ShownWaypoints>(engine));
}

void ShownWaypoints::add(Waypoint& w) {
    if (w.shownGroup_ != Waypoint::NotShown) return;
    const hw::Transform* holder = w.transform().parent();
    auto found = groupOf_.find(holder);
    if (found != groupOf_.end() && groups_[found->second].gone()) {
        // A new holder where a gone one stood (in memory): its group starts afresh.
        groups_[found->second] = Group(holder);
    } else if (found == groupOf_.end()) {
        // Must come before groups_.size() is read for the new index, since dropping groups closes
        // the gaps and renumbers those that stay.
        dropGone();
        found = groupOf_.emplace(holder, groups_.size()).first;
        groups_.emplace_back(holder);
    }
    auto it = found;
    Group& g = groups_[it->second];
    // live_ stays sorted, so that remove can find an index in it by binary search.
    if (g.members.empty())
        live_.insert(std::lower_bound(live_.begin(), live_.end(), it->second), it->second);
    w.shownGroup_ = it->second;
    w.shownIndex_ = g.members.size();
    g.members.push_back({&w, &w.transform(), false});
    g.ball = false;
    // sideOf never answers Unknown, so the next sweep cannot pass this group over and gives the
    // new member, not held yet, its chance to enter.
    g.side = Side::Unknown;
    ++count_;
}

void ShownWaypoints::remove(Waypoint& w) {
    if (w.shownGroup_ == Waypoint::NotShown) return;
    Group& g = groups_[w.shownGroup_];
    const size_t i = w.shownIndex_;
    // The last member fills the hole and is told its new index. If w is itself the last, it is
    // copied onto itself and popped.
    g.members[i] = g.members.back();
    g.members[i].waypoint->shownIndex_ = i;
    g.members.pop_back();
    if (g.members.empty()) live_.erase(std::lower_bound(live_.begin(), live_.end(), w.shownGroup_));
    g.ball = false;
    w.shownGroup_ = Waypoint::NotShown;
    --count_;
}

ShownWaypoints::Group::Group(const hw::Transform* h) : holder(h) {
    if (h) holderObject = &h->gameObject();
}

bool ShownWaypoints::Group::gone() const {
    return members.empty() && holder && !holderObject;
}

void ShownWaypoints::dropGone() {
    if (std::none_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.gone(); }))
        return;
    // The groups kept close up, in their order; their members are told their new place.
    std::vector<size_t> to(groups_.size(), Waypoint::NotShown);
    std::vector<Group> kept;
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].gone()) continue;
        to[i] = kept.size();
        kept.push_back(std::move(groups_[i]));
    }
    groups_ = std::move(kept);
    groupOf_.clear();
    for (size_t i = 0; i < groups_.size(); ++i) {
        groupOf_[groups_[i].holder] = i;
        for (Member& m : groups_[i].members)
            m.waypoint->shownGroup_ = i;
    }
    // A live group has members and so is never gone, which means each index here has a new place.
    // With group 1 of three gone, to is {0, NotShown, 1} and live_ {0, 2} becomes {0, 1}, still
    // sorted.
    for (size_t& l : live_)
        l = to[l];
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
        f.radius = radius;
        f.radius2 = f.worldRadius2;
        return f;
    }
    const hw::Vec3 s = g.holder->lossyScale();
    // A mirrored scale such as (-1, 1, 1) counts as uneven too, and one near zero is caught before
    // the division below. An even scale of 2 turns a radius of 150 into 75.
    f.exact = std::abs(s.x - s.y) > 1e-4f * std::abs(s.x) ||
              std::abs(s.x - s.z) > 1e-4f * std::abs(s.x) || std::abs(s.x) < 1e-6f;
    if (f.exact) return f;
    f.centre = g.holder->inverseTransformPoint(centre);
    f.radius = radius / std::abs(s.x);
    f.radius2 = f.radius * f.radius;
    return f;
}

bool ShownWaypoints::within(const Member& m, const Group& g, const Frame& f) {
    const hw::Transform& t = *m.transform;
    // One moved to another holder while shown, or under an unevenly scaled one, is
    // measured in the world.
    if (f.exact || t.parent() != g.holder) {
        const hw::Vec3 d = t.position() - f.worldCentre;
        return glm::dot(d, d) <= f.worldRadius2;
    }
    const hw::Vec3 d = t.localPosition() - f.centre;
    return glm::dot(d, d) <= f.radius2;
}

// The ball stands while no member has moved in its holder or gone to another one since
// it was made; otherwise it is made again.
bool ShownWaypoints::ballHolds(Group& g) {
    if (g.ball) {
        bool still = true;
        for (const Member& m : g.members)
            if (m.transform->stamp() > g.stamp || m.transform->parent() != g.holder) {
                still = false;
                break;
            }
        if (still) return true;
    }
    for (const Member& m : g.members)
        if (m.transform->parent() != g.holder) return g.ball = false;
    // The callers walk live_, which leaves out empty groups, so the division below never meets a
    // size of zero.
    hw::Vec3 sum(0.f);
    for (const Member& m : g.members)
        sum += m.transform->localPosition();
    g.ballCentre = sum / static_cast<float>(g.members.size());
    float r2 = 0.f;
    for (const Member& m : g.members) {
        const hw::Vec3 d = m.transform->localPosition() - g.ballCentre;
        r2 = std::max(r2, glm::dot(d, d));
    }
    g.ballRadius = std::sqrt(r2);
    g.stamp = engine_.transformStamp();
    g.side = Side::Unknown;  // the members' flags are set afresh by this sweep
    return g.ball = true;
}

ShownWaypoints::Side ShownWaypoints::sideOf(Group& g, const Frame& f) {
    if (!g.holder || f.exact || !ballHolds(g)) return Side::Across;
    const float d = glm::length(f.centre - g.ballCentre);
    // With a ball of radius 20 and a sphere of radius 150, the group is inside up to a distance of
    // 130 and outside beyond 170.
    if (d + g.ballRadius <= f.radius) return Side::Inside;
    if (d - g.ballRadius > f.radius) return Side::Outside;
    return Side::Across;
}

}  // namespace haulway

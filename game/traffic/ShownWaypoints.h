#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {
class Engine;
class Transform;
}  // namespace hw

namespace haulway {

class Waypoint;

// The waypoints of a scene that are shown, kept for the traffic sphere: each one is a
// point, so the sphere holds the waypoints within its radius of its centre. They are
// grouped by the object that holds them (a piece's lanes), so that a sweep turns the
// sphere's centre into each holder's space once and reads every waypoint's own local
// position, instead of working out each world position or asking the physics for pairs.
// A group keeps a ball around its waypoints: one wholly inside or outside the sphere,
// as it was at the last sweep, is passed over once its waypoints are seen not to have
// moved. A waypoint joins when it is enabled and leaves when it is disabled, as a piece
// is shown and hidden; one that comes back inside the sphere enters it again.
class ShownWaypoints : public hw::EngineSystem {
  public:
    explicit ShownWaypoints(hw::Engine& engine) : engine_(engine) {}

    // The engine's index, made on first use.
    static ShownWaypoints& Of(hw::Engine& engine);

    void add(Waypoint& waypoint);
    void remove(Waypoint& waypoint);
    size_t size() const { return count_; }
    // The groups it keeps (the holders shown now, or hidden but not gone).
    size_t groups() const { return groups_.size(); }

    // Moves the sphere to `centre` with `radius`: every shown waypoint within it is held,
    // every other one is not, and `entered` is called for each one that was not held
    // before, in the order of the sweep.
    template <class Entered>
    void sweep(const hw::Vec3& centre, float radius, Entered&& entered) {
        for (size_t i : live_) {
            Group& g = groups_[i];
            const Frame f = frameOf(g, centre, radius);
            const Side side = sideOf(g, f);
            if (side != Side::Across && side == g.side) continue;  // as it was
            g.side = side;
            for (Member& m : g.members) {
                const bool in = side == Side::Across ? within(m, g, f) : side == Side::Inside;
                if (in && !m.held) entered(*m.waypoint);
                m.held = in;
            }
        }
    }
    // Calls `visit` for each waypoint the sphere holds since the last sweep.
    template <class Visit>
    void forEachHeld(Visit&& visit) const {
        for (size_t i : live_)
            for (const Member& m : groups_[i].members)
                if (m.held) visit(*m.waypoint);
    }
    bool holds(const Waypoint& waypoint) const;
    // Calls `visit` for each waypoint the sphere holds that lies between `nearest` and
    // `farthest` metres from `centre`.
    template <class Visit>
    void forEachHeldWithin(const hw::Vec3& centre, float nearest, float farthest, Visit&& visit) {
        for (size_t i : live_) {
            Group& g = groups_[i];
            if (g.side == Side::Outside) continue;
            const Frame outer = frameOf(g, centre, farthest);
            if (sideOf(g, outer) == Side::Outside) continue;
            const Frame inner = frameOf(g, centre, nearest);
            if (sideOf(g, inner) == Side::Inside) continue;
            for (const Member& m : g.members)
                if (m.held && within(m, g, outer) && !within(m, g, inner)) visit(*m.waypoint);
        }
    }

  private:
    enum class Side { Unknown, Inside, Outside, Across };
    struct Member {
        Waypoint* waypoint = nullptr;
        const hw::Transform* transform = nullptr;
        bool held = false;
    };
    struct Group {
        explicit Group(const hw::Transform* h);
        // Without members, its holder destroyed (its scene unloaded): let go.
        bool gone() const;

        const hw::Transform* holder = nullptr;  // null: waypoints at the scene's root
        hw::Handle<hw::GameObject> holderObject;
        std::vector<Member> members;
        // A ball around the members in the holder's space, good while no member has
        // moved since `stamp`.
        hw::Vec3 ballCentre{0.f};
        float ballRadius = 0.f;
        uint64_t stamp = 0;
        bool ball = false;
        Side side = Side::Unknown;  // of the sphere at the last sweep
    };
    // The sphere in a holder's space.
    struct Frame {
        hw::Vec3 centre{0.f};
        float radius = 0.f, radius2 = 0.f;
        bool exact = false;  // the holder is scaled unevenly: every position in world space
        hw::Vec3 worldCentre{0.f};
        float worldRadius2 = 0.f;
    };

    static Frame frameOf(const Group& g, const hw::Vec3& centre, float radius);
    static bool within(const Member& m, const Group& g, const Frame& f);
    // Where the group lies against the sphere: wholly inside or outside it by its ball,
    // else across its surface (or unknown, for waypoints that moved or stand at the root).
    Side sideOf(Group& g, const Frame& f);
    bool ballHolds(Group& g);
    void dropGone();

    hw::Engine& engine_;
    std::vector<Group> groups_;
    // The groups that have members, in the groups' order: a hidden piece's lanes keep
    // their group, empty, and cost the sweeps nothing. The groups of holders that are gone
    // (a scene unloaded) are let go when the next new holder comes, so that the index
    // does not grow with every scene.
    std::vector<size_t> live_;
    std::unordered_map<const hw::Transform*, size_t> groupOf_;
    size_t count_ = 0;
};

}  // namespace haulway

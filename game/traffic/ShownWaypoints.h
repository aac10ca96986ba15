#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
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
// A waypoint joins when it is enabled and leaves when it is disabled, as a piece is shown
// and hidden; one that comes back inside the sphere enters it again.
class ShownWaypoints : public hw::EngineSystem {
  public:
    // The engine's index, made on first use.
    static ShownWaypoints& Of(hw::Engine& engine);

    void add(Waypoint& waypoint);
    void remove(Waypoint& waypoint);
    size_t size() const { return count_; }

    // Moves the sphere to `centre` with `radius`: every shown waypoint within it is held,
    // every other one is not, and `entered` is called for each one that was not held
    // before, in the order of the sweep.
    template <class Entered>
    void sweep(const hw::Vec3& centre, float radius, Entered&& entered) {
        for (Group& g : groups_) {
            if (g.members.empty()) continue;
            const Frame f = frameOf(g, centre, radius);
            for (Member& m : g.members) {
                const bool in = within(m, g, f);
                if (in && !m.held) entered(*m.waypoint);
                m.held = in;
            }
        }
    }
    // Calls `visit` for each waypoint the sphere holds since the last sweep.
    template <class Visit>
    void forEachHeld(Visit&& visit) const {
        for (const Group& g : groups_)
            for (const Member& m : g.members)
                if (m.held) visit(*m.waypoint);
    }
    bool holds(const Waypoint& waypoint) const;

  private:
    struct Member {
        Waypoint* waypoint = nullptr;
        bool held = false;
    };
    struct Group {
        const hw::Transform* holder = nullptr;  // null: waypoints at the scene's root
        std::vector<Member> members;
    };
    // The sphere in a holder's space.
    struct Frame {
        hw::Vec3 centre{0.f};
        float radius2 = 0.f;
        bool exact = false;  // the holder is scaled unevenly: every position in world space
        hw::Vec3 worldCentre{0.f};
        float worldRadius2 = 0.f;
    };

    static Frame frameOf(const Group& g, const hw::Vec3& centre, float radius);
    static bool within(const Member& m, const Group& g, const Frame& f);

    std::vector<Group> groups_;
    std::unordered_map<const hw::Transform*, size_t> groupOf_;
    size_t count_ = 0;
};

}  // namespace haulway

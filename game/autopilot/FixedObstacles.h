#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "game/traffic/Footprint.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace haulway {

// The fixed things of the shown pieces that a truck must keep clear of: the solid box
// colliders under each piece (buildings, lamp posts, light poles, signs, barriers, fences,
// the trees beside a road), not its ground, its markers or its volumes but for the mission
// points'. Each piece's are
// read once, where they stand in the piece, and read again when the piece is shown anew
// (its blocks are made again then); a piece moves as a whole when it is laid out.
class FixedObstacles {
  public:
    explicit FixedObstacles(hw::Engine& engine) : engine_(engine) {}

    // Looks again for the pieces that are shown now.
    void refresh();
    // Forgets what it read of `piece` (shown anew).
    void forget(const hw::GameObject* piece);

    // Mission points count too, but for one that holds any of `points` (the one the truck
    // stands on, the one it goes to): driving over one opens its offers.
    void keepOffPlacesBut(std::vector<hw::Vec2> points) { allowed_ = std::move(points); }

    // Whether `area` (its heights included) overlaps any of them.
    bool hit(const Footprint& area) const;
    // How far along `direction` (level, unit) the strip from `from`, `halfWidth` to each
    // side, runs clear of them, up to `most` metres.
    float clearAhead(const hw::Vec3& from, const hw::Vec3& direction, float halfWidth,
                     float most) const;

  private:
    struct Thing {
        hw::Vec3 centre;  // in the piece
        hw::Vec3 along;   // unit, in the piece
        float halfWidth, halfLength, below, above;
        bool place = false;  // a mission point's volume
    };
    struct Piece {
        const hw::GameObject* root = nullptr;
        float reach = 0.f;  // metres from its root that hold all its things
        std::vector<Thing> things;
        // Where they stand in the world, as of the last look (pieces move as a whole).
        std::vector<Footprint> world;
        std::vector<bool> places;
        hw::Vec3 at{0.f};
    };
    // Lays out `piece`'s things in the world where the piece stands now.
    static void place(Piece& piece);
    Piece& read(const hw::GameObject& root);
    template <class Visit>
    void near(const hw::Vec2& at, float radius, Visit visit) const;

    hw::Engine& engine_;
    std::unordered_map<const hw::GameObject*, Piece> pieces_;
    std::vector<Piece*> shown_;
    std::vector<hw::Vec2> allowed_;
};

}  // namespace haulway

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace hw {
class Rigidbody;
}

namespace haulway {

// Brings the player's truck back when it can no longer drive on: fallen off the edge
// of the world, or lying on its side or roof. It remembers where the truck last stood
// on all its wheels and puts it back there, standing still on the lane beside that
// place and facing along it. A truck that falls before it ever stood (spawned over
// nothing) is put at the start of the piece the world shows: the city's spawn point,
// or the lane of the tile.
class TruckRescue : public hw::Behaviour {
  public:
    float fallDepth = 25.f;       // metres below the last place it stood
    float tippedSeconds = 3.f;    // this long on its side, nearly still
    float recordInterval = 0.5f;  // seconds between remembered places
    float laneReach = 80.f;       // most metres from that place to the lane it is put on

    int rescues() const { return rescues_; }

    struct Spot {
        hw::Vec3 position{0.f};
        float heading = 0.f;  // degrees about y
    };
    // The point of a shown lane nearest to `near` within `laneReach`, facing along the
    // lane; a lane running the way `heading` points is taken over a slightly nearer
    // one running against it. `near` itself when no lane is in reach.
    Spot OnTheLane(const hw::Vec3& near, float heading) const;

    void Update() override;

    static const hw::ExposedType& Exposed();

  private:
    void rescue(hw::GameObject& truck);
    Spot startOfShownPiece() const;

    // The place of each body below the truck (a trailer) against the truck, as it last
    // was a number: one that stops being one is set back there.
    struct Below {
        hw::Handle<hw::GameObject> body;
        hw::Vec3 position{0.f};
        hw::Quat rotation = hw::math::Identity();
    };
    void rememberBodiesBelow(hw::GameObject& truck);
    void mendBodiesBelow();
    // Every rigid body of the truck's tree (its own, its trailers', hidden ones too),
    // looked up when the truck changes and again every second instead of every frame.
    const std::vector<hw::Handle<hw::Rigidbody>>& bodiesOf(hw::GameObject& truck);

    hw::Handle<hw::GameObject> truck_;
    std::vector<Below> below_;
    std::vector<hw::Handle<hw::Rigidbody>> bodies_;
    float sinceBodies_ = 0.f;
    Spot start_;
    bool haveSafe_ = false;
    Spot safe_;
    float sinceRecord_ = 0.f;
    float tipped_ = 0.f;
    int rescues_ = 0;
};

}  // namespace haulway

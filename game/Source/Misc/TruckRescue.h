#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace haulway {

// Brings the player's truck back when it can no longer drive on: fallen off the edge
// of the world, or lying on its side or roof. It remembers where the truck last stood
// on all its wheels and puts it back there, standing still.
class TruckRescue : public hw::Behaviour {
  public:
    float fallDepth = 25.f;       // metres below the last place it stood
    float tippedSeconds = 3.f;    // this long on its side, nearly still
    float recordInterval = 0.5f;  // seconds between remembered places

    int rescues() const { return rescues_; }

    void Update() override;

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  private:
    void rescue(hw::GameObject& truck);

    hw::Handle<hw::GameObject> truck_;
    bool haveSafe_ = false;
    hw::Vec3 safePosition_{0.f};
    float safeHeading_ = 0.f;
    float sinceRecord_ = 0.f;
    float tipped_ = 0.f;
    int rescues_ = 0;
};

}  // namespace haulway

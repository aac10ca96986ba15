#pragma once

#include "engine/core/Behaviour.h"

namespace haulway {

// A stand-in for the player's truck until the truck exists: a kinematic box
// tagged "Player" that stands at the start city's spawn point once the world is
// built, and is moved by hand (the console's teleport) to drive the streaming.
class TestPlayerBody : public hw::Behaviour {
  public:
    bool placed = false;

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override;
};

}  // namespace haulway

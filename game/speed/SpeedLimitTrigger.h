#pragma once

#include "engine/core/Behaviour.h"

namespace haulway {

// A speed-limit zone's trigger volume (a school, road works): the player's truck
// entering it puts the limit in force, leaving it lifts the limit. Zones do not
// nest: leaving any zone lifts the limit until the next city or tile entry.
class SpeedLimitTrigger : public hw::Behaviour {
  public:
    static const hw::ExposedType& Exposed();

  protected:
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;
};

}  // namespace haulway

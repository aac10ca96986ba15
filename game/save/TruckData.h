#pragma once

#include <string>

#include "engine/core/Exposure.h"

namespace haulway {

// One truck of the shop: its specifications, whether the player owns it and its upgrades.
class TruckData {
  public:
    // The truck's three upgrade levels.
    class UpgradesData {
      public:
        int engine = 1;
        int fuel = 1;
        int capacity = 1;

        static const hw::ExposedType& Exposed();
    };

    std::string name;
    int price = 0;
    bool isUnlocked = false;
    float speed = 0.f;   // top speed for the vehicle controller
    float health = 0.f;  // maximum truck health
    float accel = 0.f;   // acceleration rating; engine torque is accel * 100
    UpgradesData upgData;

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

#pragma once

#include <string>
#include <vector>

#include "engine/core/Exposure.h"

namespace haulway {

// One cargo job. Cities and mission points are kept as indices so that a saved
// job stays valid while the world pieces move around the truck.
class Mission {
  public:
    int _startCity = 0;
    int _startPoint = 0;
    int _finishCity = 0;
    int _finishPoint = 0;
    int reward = 0;
    float distance = 0.f;  // kilometres
    bool active = false;
    std::vector<std::string> cargoTypes = {"PETROL", "ELECTRONICS", "FOOD",    "SPARE PARTS",
                                           "CARS",   "CHEMICALS",   "TEXTILE", "COSMETICS"};
    std::string cargoType = "PETROL";

    // Draws the cargo of this job from cargoTypes with the engine's random generator.
    void RandomizeCargoType();

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

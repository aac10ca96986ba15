#pragma once

#include <string>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Handle.h"

namespace haulway {

class City;
class MissionPoint;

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

    // The indices resolved against the tiles master's citiesPool and each city's
    // missionPoints. An index outside them (a damaged save) reads as none.
    City* startCity() const;
    void setStartCity(const City* city);
    MissionPoint* startPoint() const;
    void setStartPoint(const MissionPoint* point);
    City* finishCity() const;
    void setFinishCity(const City* city);
    MissionPoint* finishPoint() const;
    void setFinishPoint(const MissionPoint* point);

    // The index of the last entry of citiesPool that is `city`; 0 when there is none.
    static int FindCity(const City* city);
    // The index of the last entry of `array` that is `point`; 0 when there is none.
    static int FindPoint(const MissionPoint* point,
                         const std::vector<hw::Handle<MissionPoint>>& array);

    // Draws the cargo of this job from cargoTypes with the engine's random generator.
    void RandomizeCargoType();

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

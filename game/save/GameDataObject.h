/*
 * Holds the game state as plain public values that either start from defaults and are filled one
 * by one, or are set together by the long constructor.
 */
#pragma once

#include <vector>

#include "engine/core/Exposure.h"
#include "game/save/DataContainer.h"

namespace haulway {

// The content of the save file: a snapshot of every field of the game-data record.
class DataContainer::GameDataObject {
  public:
    int userCash = 0;
    ControlTypes controlType = ControlTypes::WHEEL;
    int lastTruck = 0;
    // The parentheses give three zeros, where braces would give one element of value 3. The graph
    // decoder resizes a list to its stored length, so code that indexes a decoded list must check
    // its size first.
    std::vector<float> lastPos = std::vector<float>(3);
    std::vector<float> lastRot = std::vector<float>(4);
    Location location = Location::LYON;
    bool loadGame = false;
    TilesSavedData tsd;
    std::vector<TruckData> trucksData;
    std::vector<Mission> missions;
    int currentMission = 0;
    bool day = false;
    float dayTimer = 0.f;
    float fuel = 0.f;
    float health = 0.f;

    GameDataObject() = default;
    GameDataObject(int userCash, ControlTypes controlType, int lastTruck, const hw::Vec3& position,
                   const hw::Quat& rotation, Location location, bool loadGame,
                   const TilesSavedData& tsd, const std::vector<TruckData>& trucksData,
                   const std::vector<Mission>& missions, int currentMission, bool day,
                   float dayTimer, float fuel, float health);

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

#pragma once

#include "engine/core/Math.h"
#include "game/save/DataContainer.h"

namespace haulway {

// A smaller progress record; the save file does not use it.
class SavedData {
  public:
    int userCash = 900;
    DataContainer::ControlTypes controlType = DataContainer::ControlTypes::WHEEL;
    int lastTruck = 0;
    hw::Vec3 lastPos{0.f};
    hw::Quat lastRot = hw::math::Identity();
    DataContainer::Location location = DataContainer::Location::LYON;
};

}  // namespace haulway

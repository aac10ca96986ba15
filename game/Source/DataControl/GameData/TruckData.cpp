/*
 * Gives trucks and their upgrade levels tables of named members, through which DataContainer's
 * truck list is read from JSON and copied back, with the upgrades as a record inside each truck.
 */
#include "game/Source/DataControl/GameData/TruckData.h"

namespace haulway {

const hw::ExposedType& TruckData::UpgradesData::Exposed() {
    static const auto table = hw::Exposure<UpgradesData>("TruckData+UpgradesData")
                                  .field("engine", &UpgradesData::engine)
                                  .field("fuel", &UpgradesData::fuel)
                                  .field("capacity", &UpgradesData::capacity);
    return table;
}

const hw::ExposedType& TruckData::Exposed() {
    // The names serve as keys in the JSON data, so renaming one here means renaming it there too.
    static const auto table = hw::Exposure<TruckData>("TruckData")
                                  .field("name", &TruckData::name)
                                  .field("price", &TruckData::price)
                                  .field("isUnlocked", &TruckData::isUnlocked)
                                  .field("speed", &TruckData::speed)
                                  .field("health", &TruckData::health)
                                  .field("accel", &TruckData::accel)
                                  .field("upgData", &TruckData::upgData);
    return table;
}

}  // namespace haulway

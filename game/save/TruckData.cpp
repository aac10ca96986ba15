/*
 * Declares which fields of a truck and its upgrades are exposed by name, and the rules their
 * values have to meet. Each table is a function-local static, built at the first call and returned
 * by reference from then on. The truck's table holds the upgrades as one field, whose levels have
 * their rules in the table of UpgradesData.
 */
#include "game/save/TruckData.h"

#include "engine/core/ValueRules.h"
#include "game/save/RecordLimits.h"
#include "game/save/UpgradePrices.h"

namespace haulway {
namespace {

// A level of the price table: the garage shows its price, the truck its effect.
std::string Level(int level) {
    // The limit is looked up at each check, so a check can load the price table and throw its
    // ContentError. With six prices the top level is 5.
    return hw::rules::Between<int>{0, UpgradePrices::TopLevel()}(level);
}

}  // namespace

const hw::ExposedType& TruckData::UpgradesData::Exposed() {
    static const auto table = hw::Exposure<UpgradesData>("TruckData+UpgradesData")
                                  .field("engine", &UpgradesData::engine, Level)
                                  .field("fuel", &UpgradesData::fuel, Level)
                                  .field("capacity", &UpgradesData::capacity, Level);
    return table;
}

const hw::ExposedType& TruckData::Exposed() {
    // A truck with no top speed, torque or health cannot be driven.
    using hw::rules::Positive;
    static const auto table = hw::Exposure<TruckData>("TruckData")
                                  .field("name", &TruckData::name, hw::rules::NotEmpty{},
                                         hw::rules::TextLength{RecordLimits::TextBytes})
                                  .field("price", &TruckData::price, hw::rules::AtLeast<int>{0})
                                  .field("isUnlocked", &TruckData::isUnlocked)
                                  .field("speed", &TruckData::speed, Positive{})
                                  .field("health", &TruckData::health, Positive{})
                                  .field("accel", &TruckData::accel, Positive{})
                                  .field("upgData", &TruckData::upgData);
    return table;
}

}  // namespace haulway

#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "game/Source/DataControl/GameData/GameDataObject.h"
#include "game/Source/DataControl/GameData/TruckData.h"
#include "game/Source/Missions/Mission.h"
#include "game/Source/WorldMaster/TilesSavedData.h"

namespace haulway {

// The stored form of the save-file records: for each record its type name in the
// stream and its fields, by name and in order. The binary and XML bindings walk these
// lists, so a record is stored exactly as listed here.
template <class T>
struct RecordFields;

// The stored form of an enumeration: its type name and member names by value.
template <class E>
struct EnumFields;

template <class T, class M>
struct RecordField {
    std::string_view name;
    M T::*member;
};

template <class T, class M>
constexpr RecordField<T, M> Field(std::string_view name, M T::*member) {
    return {name, member};
}

template <class T>
concept Record = requires {
    RecordFields<T>::typeName;
    RecordFields<T>::fields;
};

template <class E>
concept StoredEnum = std::is_enum_v<E> && requires {
    EnumFields<E>::typeName;
};

template <>
struct EnumFields<DataContainer::ControlTypes> {
    static constexpr std::string_view typeName = "DataContainer+ControlTypes";
    static constexpr std::array<std::string_view, 3> names = {"WHEEL", "ARROW", "GYRO"};
};

template <>
struct EnumFields<DataContainer::Location> {
    static constexpr std::string_view typeName = "DataContainer+Location";
    static constexpr std::array<std::string_view, 10> names = {
        "LYON",   "GENEVA",   "DIJON", "BERN",  "ZURICH",
        "MUNICH", "GRENOBLE", "TURIN", "MILAN", "NEWCITY"};
};

template <>
struct RecordFields<TruckData::UpgradesData> {
    using T = TruckData::UpgradesData;
    static constexpr std::string_view typeName = "TruckData+UpgradesData";
    static constexpr auto fields = std::make_tuple(
        Field("engine", &T::engine), Field("fuel", &T::fuel), Field("capacity", &T::capacity));
};

template <>
struct RecordFields<TruckData> {
    using T = TruckData;
    static constexpr std::string_view typeName = "TruckData";
    static constexpr auto fields = std::make_tuple(
        Field("name", &T::name), Field("price", &T::price), Field("isUnlocked", &T::isUnlocked),
        Field("speed", &T::speed), Field("health", &T::health), Field("accel", &T::accel),
        Field("upgData", &T::upgData));
};

template <>
struct RecordFields<TilesSavedData> {
    using T = TilesSavedData;
    static constexpr std::string_view typeName = "TilesSavedData";
    static constexpr auto fields =
        std::make_tuple(Field("city", &T::city), Field("index", &T::index), Field("pos", &T::pos),
                        Field("rot", &T::rot), Field("roadInd", &T::roadInd));
};

template <>
struct RecordFields<Mission> {
    using T = Mission;
    static constexpr std::string_view typeName = "Mission";
    static constexpr auto fields = std::make_tuple(
        Field("_startCity", &T::_startCity), Field("_startPoint", &T::_startPoint),
        Field("_finishCity", &T::_finishCity), Field("_finishPoint", &T::_finishPoint),
        Field("reward", &T::reward), Field("distance", &T::distance), Field("active", &T::active),
        Field("cargoTypes", &T::cargoTypes), Field("cargoType", &T::cargoType));
};

template <>
struct RecordFields<DataContainer::GameDataObject> {
    using T = DataContainer::GameDataObject;
    static constexpr std::string_view typeName = "DataContainer+GameDataObject";
    static constexpr auto fields = std::make_tuple(
        Field("userCash", &T::userCash), Field("controlType", &T::controlType),
        Field("lastTruck", &T::lastTruck), Field("lastPos", &T::lastPos),
        Field("lastRot", &T::lastRot), Field("location", &T::location),
        Field("loadGame", &T::loadGame), Field("tsd", &T::tsd), Field("trucksData", &T::trucksData),
        Field("missions", &T::missions), Field("currentMission", &T::currentMission),
        Field("day", &T::day), Field("dayTimer", &T::dayTimer), Field("fuel", &T::fuel),
        Field("health", &T::health));
};

// The last part of a type name, after any namespace or enclosing class:
// "Foo.Bar+TruckData" and "TruckData" both give "TruckData".
constexpr std::string_view SimpleTypeName(std::string_view full) {
    for (std::size_t i = full.size(); i > 0; --i)
        if (full[i - 1] == '.' || full[i - 1] == '+') return full.substr(i);
    return full;
}

}  // namespace haulway

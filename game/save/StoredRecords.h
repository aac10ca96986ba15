/*
 * Describes how the saved records and enumerations look in storage and declares their
 * serialization functions as compiled elsewhere. EnumFields lists an enumeration's member names by
 * value; RecordFields gives a record's type name and a tuple pairing each stored name with a
 * member pointer. The XML templates walk that tuple with std::apply: writing appends one element
 * per entry, reading looks each one up by name. The specialisations come before the extern
 * declarations, since C++ wants a specialisation declared before any use that would instantiate
 * the primary template.
 */
#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/Mission.h"
#include "game/save/RecordFields.h"
#include "game/save/TilesSavedData.h"
#include "game/save/TruckData.h"

namespace haulway {

// The stored form of the save file's records and enumerations, as DataSerializer
// writes and reads them; include it wherever one of them is serialized.

template <>
struct EnumFields<DataContainer::ControlTypes> {
    static constexpr std::string_view typeName = "DataContainer+ControlTypes";
    // The position in this array is the enumeration's value: 1 is written to XML as ARROW, and
    // ARROW is read back as 1. A value outside the array, such as 3, is written as a number and
    // read back through ParseInteger. Reordering the names alone would make ARROW in an existing
    // file read as another value.
    static constexpr std::array<std::string_view, 3> names = {"WHEEL", "ARROW", "GYRO"};
};

template <>
struct EnumFields<DataContainer::Location> {
    static constexpr std::string_view typeName = "DataContainer+Location";
    // The order has to follow the values of Location: 0 is LYON, 9 is NEWCITY, and 10 would be
    // written as a number. The size is fixed at ten, so an extra name does not compile, while a
    // missing one leaves an empty name at the end without an error.
    static constexpr std::array<std::string_view, 10> names = {
        "LYON",   "GENEVA",   "DIJON", "BERN",  "ZURICH",
        "MUNICH", "GRENOBLE", "TURIN", "MILAN", "NEWCITY"};
};

template <>
struct RecordFields<TruckData::UpgradesData> {
    using T = TruckData::UpgradesData;
    static constexpr std::string_view typeName = "TruckData+UpgradesData";
    // The quoted name is the XML element, the pointer the member it fills. Renaming only the C++
    // member leaves XML files readable; renaming the string makes the reader miss the old element
    // and silently keep the default, 1 for each level here.
    static constexpr auto fields = std::make_tuple(
        Field("engine", &T::engine), Field("fuel", &T::fuel), Field("capacity", &T::capacity));
};

template <>
struct RecordFields<TruckData> {
    using T = TruckData;
    // This is also the item element in an XML array of trucks. If it changed, reading an existing
    // file would clear the array, find no children of the new name and leave it empty.
    static constexpr std::string_view typeName = "TruckData";
    // upgData is itself a record, so WriteValue and ReadValue recurse into the table of
    // UpgradesData, and its three fields become children of the upgData element.
    static constexpr auto fields = std::make_tuple(
        Field("name", &T::name), Field("price", &T::price), Field("isUnlocked", &T::isUnlocked),
        Field("speed", &T::speed), Field("health", &T::health), Field("accel", &T::accel),
        Field("upgData", &T::upgData));
};

template <>
struct RecordFields<TilesSavedData> {
    using T = TilesSavedData;
    static constexpr std::string_view typeName = "TilesSavedData";
    // pos and rot are float vectors, written to XML as one item per entry, and the XML reader
    // accepts any count. After loading, wellFormed tells whether they hold the 3 and 4 entries
    // that getPos and getRot need; with fewer, their at() calls throw std::out_of_range.
    static constexpr auto fields =
        std::make_tuple(Field("city", &T::city), Field("index", &T::index), Field("pos", &T::pos),
                        Field("rot", &T::rot), Field("roadInd", &T::roadInd));
};

template <>
struct RecordFields<Mission> {
    using T = Mission;
    static constexpr std::string_view typeName = "Mission";
    // The leading underscores are part of the stored names, and the XML reader compares whole
    // element names, so they must stay as they are.
    static constexpr auto fields = std::make_tuple(
        Field("_startCity", &T::_startCity), Field("_startPoint", &T::_startPoint),
        Field("_finishCity", &T::_finishCity), Field("_finishPoint", &T::_finishPoint),
        Field("reward", &T::reward), Field("distance", &T::distance), Field("active", &T::active),
        Field("cargoTypes", &T::cargoTypes), Field("cargoType", &T::cargoType));
};

template <>
struct RecordFields<DataContainer::GameDataObject> {
    using T = DataContainer::GameDataObject;
    // The plus sign is .NET's mark for a nested type. The XML root keeps only GameDataObject, and
    // a document with another root raises SerializationError before any field is read.
    static constexpr std::string_view typeName = "DataContainer+GameDataObject";
    // Tuple order is the order of elements in a written XML file, but the XML reader does not
    // depend on it. A field added here is absent from older XML files, and reading one then keeps
    // the value of a default-constructed GameDataObject.
    static constexpr auto fields = std::make_tuple(
        Field("userCash", &T::userCash), Field("controlType", &T::controlType),
        Field("lastTruck", &T::lastTruck), Field("lastPos", &T::lastPos),
        Field("lastRot", &T::lastRot), Field("location", &T::location),
        Field("loadGame", &T::loadGame), Field("tsd", &T::tsd), Field("trucksData", &T::trucksData),
        Field("missions", &T::missions), Field("currentMission", &T::currentMission),
        Field("day", &T::day), Field("dayTimer", &T::dayTimer), Field("fuel", &T::fuel),
        Field("health", &T::health));
};

// Their serialization is compiled once, in StoredRecords.cpp.
extern template void DataSerializer::WriteToBinaryFile<DataContainer::GameDataObject>(
    const std::string&, const DataContainer::GameDataObject&, bool);
// extern template keeps a unit that includes this header from generating the function itself; the
// call is resolved at link time instead, which saves repeated compilation of the same code.
extern template DataContainer::GameDataObject
DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(const std::string&);
extern template void DataSerializer::WriteToXmlFile<DataContainer::GameDataObject>(
    const std::string&, const DataContainer::GameDataObject&, bool);
extern template DataContainer::GameDataObject
DataSerializer::ReadFromXmlFile<DataContainer::GameDataObject>(const std::string&);
extern template std::vector<std::uint8_t> DataSerializer::ToBytes<DataContainer::GameDataObject>(
    const DataContainer::GameDataObject&);
extern template DataContainer::GameDataObject
    DataSerializer::FromBytes<DataContainer::GameDataObject>(std::span<const std::uint8_t>);
extern template void DataSerializer::WriteToBinaryFile<TruckData>(const std::string&,
                                                                  const TruckData&, bool);
extern template TruckData DataSerializer::ReadFromBinaryFile<TruckData>(const std::string&);
extern template void DataSerializer::WriteToXmlFile<TruckData>(const std::string&, const TruckData&,
                                                               bool);
extern template TruckData DataSerializer::ReadFromXmlFile<TruckData>(const std::string&);
extern template std::vector<std::uint8_t> DataSerializer::ToBytes<TruckData>(const TruckData&);
extern template TruckData DataSerializer::FromBytes<TruckData>(std::span<const std::uint8_t>);
extern template void DataSerializer::WriteToBinaryFile<TruckData::UpgradesData>(
    const std::string&, const TruckData::UpgradesData&, bool);
extern template TruckData::UpgradesData DataSerializer::ReadFromBinaryFile<TruckData::UpgradesData>(
    const std::string&);
extern template void DataSerializer::WriteToXmlFile<TruckData::UpgradesData>(
    const std::string&, const TruckData::UpgradesData&, bool);
extern template TruckData::UpgradesData DataSerializer::ReadFromXmlFile<TruckData::UpgradesData>(
    const std::string&);
extern template std::vector<std::uint8_t> DataSerializer::ToBytes<TruckData::UpgradesData>(
    const TruckData::UpgradesData&);
extern template TruckData::UpgradesData DataSerializer::FromBytes<TruckData::UpgradesData>(
    std::span<const std::uint8_t>);
extern template void DataSerializer::WriteToBinaryFile<TilesSavedData>(const std::string&,
                                                                       const TilesSavedData&, bool);
extern template TilesSavedData DataSerializer::ReadFromBinaryFile<TilesSavedData>(
    const std::string&);
extern template void DataSerializer::WriteToXmlFile<TilesSavedData>(const std::string&,
                                                                    const TilesSavedData&, bool);
extern template TilesSavedData DataSerializer::ReadFromXmlFile<TilesSavedData>(const std::string&);
extern template std::vector<std::uint8_t> DataSerializer::ToBytes<TilesSavedData>(
    const TilesSavedData&);
extern template TilesSavedData DataSerializer::FromBytes<TilesSavedData>(
    std::span<const std::uint8_t>);
extern template void DataSerializer::WriteToBinaryFile<Mission>(const std::string&, const Mission&,
                                                                bool);
extern template Mission DataSerializer::ReadFromBinaryFile<Mission>(const std::string&);
extern template void DataSerializer::WriteToXmlFile<Mission>(const std::string&, const Mission&,
                                                             bool);
extern template Mission DataSerializer::ReadFromXmlFile<Mission>(const std::string&);
extern template std::vector<std::uint8_t> DataSerializer::ToBytes<Mission>(const Mission&);
extern template Mission DataSerializer::FromBytes<Mission>(std::span<const std::uint8_t>);
// GraphBinding and XmlBinding are separate classes with their own member templates, so the
// DataSerializer declarations above do not cover them.
extern template void GraphBinding::Write<DataContainer::GameDataObject>(
    const DataContainer::GameDataObject&, std::vector<std::uint8_t>&);
extern template hw::nrbf::Graph GraphBinding::ToGraph<DataContainer::GameDataObject>(
    const DataContainer::GameDataObject&);
extern template DataContainer::GameDataObject GraphBinding::Read<DataContainer::GameDataObject>(
    const hw::nrbf::CompactGraph&);
extern template void GraphBinding::Write<TruckData>(const TruckData&, std::vector<std::uint8_t>&);
extern template hw::nrbf::Graph GraphBinding::ToGraph<TruckData>(const TruckData&);
extern template TruckData GraphBinding::Read<TruckData>(const hw::nrbf::CompactGraph&);
extern template void GraphBinding::Write<TruckData::UpgradesData>(const TruckData::UpgradesData&,
                                                                  std::vector<std::uint8_t>&);
extern template hw::nrbf::Graph GraphBinding::ToGraph<TruckData::UpgradesData>(
    const TruckData::UpgradesData&);
extern template TruckData::UpgradesData GraphBinding::Read<TruckData::UpgradesData>(
    const hw::nrbf::CompactGraph&);
extern template void GraphBinding::Write<TilesSavedData>(const TilesSavedData&,
                                                         std::vector<std::uint8_t>&);
extern template hw::nrbf::Graph GraphBinding::ToGraph<TilesSavedData>(const TilesSavedData&);
extern template TilesSavedData GraphBinding::Read<TilesSavedData>(const hw::nrbf::CompactGraph&);
extern template void GraphBinding::Write<Mission>(const Mission&, std::vector<std::uint8_t>&);
extern template hw::nrbf::Graph GraphBinding::ToGraph<Mission>(const Mission&);
extern template Mission GraphBinding::Read<Mission>(const hw::nrbf::CompactGraph&);
extern template void XmlBinding::Write<DataContainer::GameDataObject>(
    pugi::xml_document&, const DataContainer::GameDataObject&);
extern template DataContainer::GameDataObject XmlBinding::Read<DataContainer::GameDataObject>(
    const pugi::xml_document&);
extern template void XmlBinding::Write<TruckData>(pugi::xml_document&, const TruckData&);
extern template TruckData XmlBinding::Read<TruckData>(const pugi::xml_document&);
extern template void XmlBinding::Write<TruckData::UpgradesData>(pugi::xml_document&,
                                                                const TruckData::UpgradesData&);
extern template TruckData::UpgradesData XmlBinding::Read<TruckData::UpgradesData>(
    const pugi::xml_document&);
extern template void XmlBinding::Write<TilesSavedData>(pugi::xml_document&, const TilesSavedData&);
extern template TilesSavedData XmlBinding::Read<TilesSavedData>(const pugi::xml_document&);
extern template void XmlBinding::Write<Mission>(pugi::xml_document&, const Mission&);
// With no declaration here, a unit would still build by compiling its own copy from the visible
// template; with a declaration here but no definition in StoredRecords.cpp, linking a caller
// fails.
extern template Mission XmlBinding::Read<Mission>(const pugi::xml_document&);

}  // namespace haulway

/*
 * Holds the shared compiled copy of the serialization templates for five record types:
 * GameDataObject, TruckData, UpgradesData, TilesSavedData and Mission. Each gets eleven functions:
 * six of DataSerializer, three of GraphBinding and two of XmlBinding. The header declares the same
 * set as extern template, so units that include it link to the code made here. The field tables
 * that steer this code come from that header too, so a changed table takes effect once this unit
 * is rebuilt.
 */
#include "game/save/StoredRecords.h"

namespace haulway {

// An explicit instantiation must agree in type and signature with its extern declaration in the
// header. A declaration without its definition here shows up as an unresolved symbol when a caller
// is linked.
template void DataSerializer::WriteToBinaryFile<DataContainer::GameDataObject>(
    const std::string&, const DataContainer::GameDataObject&, bool);
template DataContainer::GameDataObject
DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(const std::string&);
template void DataSerializer::WriteToXmlFile<DataContainer::GameDataObject>(
    const std::string&, const DataContainer::GameDataObject&, bool);
template DataContainer::GameDataObject
DataSerializer::ReadFromXmlFile<DataContainer::GameDataObject>(const std::string&);
template std::vector<std::uint8_t> DataSerializer::ToBytes<DataContainer::GameDataObject>(
    const DataContainer::GameDataObject&);
template DataContainer::GameDataObject DataSerializer::FromBytes<DataContainer::GameDataObject>(
    std::span<const std::uint8_t>);
// The functions above do not cover a truck stored on its own: a record type used as T needs its
// own set, even when another record contains it.
template void DataSerializer::WriteToBinaryFile<TruckData>(const std::string&, const TruckData&,
                                                           bool);
template TruckData DataSerializer::ReadFromBinaryFile<TruckData>(const std::string&);
template void DataSerializer::WriteToXmlFile<TruckData>(const std::string&, const TruckData&, bool);
template TruckData DataSerializer::ReadFromXmlFile<TruckData>(const std::string&);
template std::vector<std::uint8_t> DataSerializer::ToBytes<TruckData>(const TruckData&);
template TruckData DataSerializer::FromBytes<TruckData>(std::span<const std::uint8_t>);
template void DataSerializer::WriteToBinaryFile<TruckData::UpgradesData>(
    const std::string&, const TruckData::UpgradesData&, bool);
template TruckData::UpgradesData DataSerializer::ReadFromBinaryFile<TruckData::UpgradesData>(
    const std::string&);
template void DataSerializer::WriteToXmlFile<TruckData::UpgradesData>(
    const std::string&, const TruckData::UpgradesData&, bool);
template TruckData::UpgradesData DataSerializer::ReadFromXmlFile<TruckData::UpgradesData>(
    const std::string&);
template std::vector<std::uint8_t> DataSerializer::ToBytes<TruckData::UpgradesData>(
    const TruckData::UpgradesData&);
template TruckData::UpgradesData DataSerializer::FromBytes<TruckData::UpgradesData>(
    std::span<const std::uint8_t>);
template void DataSerializer::WriteToBinaryFile<TilesSavedData>(const std::string&,
                                                                const TilesSavedData&, bool);
template TilesSavedData DataSerializer::ReadFromBinaryFile<TilesSavedData>(const std::string&);
template void DataSerializer::WriteToXmlFile<TilesSavedData>(const std::string&,
                                                             const TilesSavedData&, bool);
template TilesSavedData DataSerializer::ReadFromXmlFile<TilesSavedData>(const std::string&);
template std::vector<std::uint8_t> DataSerializer::ToBytes<TilesSavedData>(const TilesSavedData&);
template TilesSavedData DataSerializer::FromBytes<TilesSavedData>(std::span<const std::uint8_t>);
template void DataSerializer::WriteToBinaryFile<Mission>(const std::string&, const Mission&, bool);
template Mission DataSerializer::ReadFromBinaryFile<Mission>(const std::string&);
template void DataSerializer::WriteToXmlFile<Mission>(const std::string&, const Mission&, bool);
template Mission DataSerializer::ReadFromXmlFile<Mission>(const std::string&);
template std::vector<std::uint8_t> DataSerializer::ToBytes<Mission>(const Mission&);
template Mission DataSerializer::FromBytes<Mission>(std::span<const std::uint8_t>);
// A unit that calls GraphBinding directly needs these symbols too, since the extern declarations
// keep it from compiling its own copy.
template void GraphBinding::Write<DataContainer::GameDataObject>(
    const DataContainer::GameDataObject&, std::vector<std::uint8_t>&);
template hw::nrbf::Graph GraphBinding::ToGraph<DataContainer::GameDataObject>(
    const DataContainer::GameDataObject&);
template DataContainer::GameDataObject GraphBinding::Read<DataContainer::GameDataObject>(
    const hw::nrbf::CompactGraph&);
template void GraphBinding::Write<TruckData>(const TruckData&, std::vector<std::uint8_t>&);
template hw::nrbf::Graph GraphBinding::ToGraph<TruckData>(const TruckData&);
template TruckData GraphBinding::Read<TruckData>(const hw::nrbf::CompactGraph&);
template void GraphBinding::Write<TruckData::UpgradesData>(const TruckData::UpgradesData&,
                                                           std::vector<std::uint8_t>&);
template hw::nrbf::Graph GraphBinding::ToGraph<TruckData::UpgradesData>(
    const TruckData::UpgradesData&);
template TruckData::UpgradesData GraphBinding::Read<TruckData::UpgradesData>(
    const hw::nrbf::CompactGraph&);
template void GraphBinding::Write<TilesSavedData>(const TilesSavedData&,
                                                  std::vector<std::uint8_t>&);
template hw::nrbf::Graph GraphBinding::ToGraph<TilesSavedData>(const TilesSavedData&);
template TilesSavedData GraphBinding::Read<TilesSavedData>(const hw::nrbf::CompactGraph&);
template void GraphBinding::Write<Mission>(const Mission&, std::vector<std::uint8_t>&);
template hw::nrbf::Graph GraphBinding::ToGraph<Mission>(const Mission&);
template Mission GraphBinding::Read<Mission>(const hw::nrbf::CompactGraph&);
// Instantiating Write also generates the xml_binding helpers it calls, WriteRecord and WriteValue,
// for GameDataObject and the field types in its table. A field whose type fits no branch of
// WriteValue and is not a vector therefore breaks the build of this unit.
template void XmlBinding::Write<DataContainer::GameDataObject>(
    pugi::xml_document&, const DataContainer::GameDataObject&);
// Read starts from T{}, so the record must be default-constructible, and its defaults are what a
// file with missing elements yields for those fields.
template DataContainer::GameDataObject XmlBinding::Read<DataContainer::GameDataObject>(
    const pugi::xml_document&);
template void XmlBinding::Write<TruckData>(pugi::xml_document&, const TruckData&);
template TruckData XmlBinding::Read<TruckData>(const pugi::xml_document&);
// Stored alone, this record has the root element UpgradesData, the last part of its type name;
// inside a truck the same fields sit under the element upgData.
template void XmlBinding::Write<TruckData::UpgradesData>(pugi::xml_document&,
                                                         const TruckData::UpgradesData&);
template TruckData::UpgradesData XmlBinding::Read<TruckData::UpgradesData>(
    const pugi::xml_document&);
template void XmlBinding::Write<TilesSavedData>(pugi::xml_document&, const TilesSavedData&);
template TilesSavedData XmlBinding::Read<TilesSavedData>(const pugi::xml_document&);
// Another record type follows the same pattern: a RecordFields table and eleven extern
// declarations in the header, then the eleven matching definitions here.
template void XmlBinding::Write<Mission>(pugi::xml_document&, const Mission&);
template Mission XmlBinding::Read<Mission>(const pugi::xml_document&);

}  // namespace haulway

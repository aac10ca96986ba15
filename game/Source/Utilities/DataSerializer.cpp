#include "game/Source/Utilities/DataSerializer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/platform/DataFolder.h"
#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/Source/Utilities/GraphBinding.h"
#include "game/Source/Utilities/RecordFields.h"
#include "game/Source/Utilities/XmlBinding.h"

namespace haulway {

namespace {

struct FileCloser {
    // unique_ptr skips the deleter for null, so a failed open never reaches fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void FailIo(const std::string& what, const std::string& path) {
    // Call this straight after the failing call, before another one can overwrite errno.
    throw SerializationError(what + " " + path + ": " + std::strerror(errno));
}

void WriteAll(std::FILE* f, std::span<const std::uint8_t> bytes, const std::string& path) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        FailIo("cannot write", path);
    // fwrite may only fill the buffer, so a full disk can first show here; the closer ignores what
    // fclose returns.
    if (std::fflush(f) != 0) FailIo("cannot write", path);
}

// Appends to the file, or replaces it whole with the engine's atomic write.
void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, bool append) {
    if (append) {
        File f(std::fopen(path.c_str(), "ab"));
        if (!f) FailIo("cannot open", path);
        WriteAll(f.get(), bytes, path);
        return;
    }
    std::string error;
    if (!hw::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            &error))
        throw SerializationError(error);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::string bytes, error;
    if (!hw::ReadWholeFile(path, bytes, &error, DataSerializer::MaxFileSize))
        throw SerializationError(error);
    // Conversion to an unsigned byte keeps values from 0x80 up intact where char is signed.
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

template <class T>
std::vector<std::uint8_t> DataSerializer::ToBytes(const T& objectToWrite) {
    try {
        std::vector<std::uint8_t> out;
        GraphBinding::Write(objectToWrite, out);
        return out;
    } catch (const hw::nrbf::NrbfError& e) {
        throw SerializationError(std::string("cannot encode the record: ") + e.what());
    }
}

template <class T>
T DataSerializer::FromBytes(std::span<const std::uint8_t> bytes) {
    try {
        return GraphBinding::Read<T>(hw::nrbf::NrbfReader().readCompact(bytes));
    } catch (const hw::nrbf::NrbfError& e) {
        throw SerializationError(e.what());
    }
}

template <class T>
void DataSerializer::WriteToBinaryFile(const std::string& filePath, const T& objectToWrite,
                                       bool append) {
    WriteFile(filePath, ToBytes(objectToWrite), append);
}

template <class T>
T DataSerializer::ReadFromBinaryFile(const std::string& filePath) {
    std::vector<std::uint8_t> bytes = ReadFile(filePath);
    try {
        return FromBytes<T>(bytes);
    } catch (const SerializationError& e) {
        throw SerializationError(filePath + ": " + e.what());
    }
}

template <class T>
void DataSerializer::WriteToXmlFile(const std::string& filePath, const T& objectToWrite,
                                    bool append) {
    pugi::xml_document document;
    XmlBinding::Write(document, objectToWrite);
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string s = text.str();
    WriteFile(filePath, std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()),
              append);
}

template <class T>
T DataSerializer::ReadFromXmlFile(const std::string& filePath) {
    std::vector<std::uint8_t> bytes = ReadFile(filePath);
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        throw SerializationError(filePath + ": not an XML document: " + parsed.description() +
                                 " at offset " + std::to_string(parsed.offset));
    try {
        return XmlBinding::Read<T>(document);
    } catch (const SerializationError& e) {
        throw SerializationError(filePath + ": " + e.what());
    }
}

// The records a save file holds.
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

}  // namespace haulway

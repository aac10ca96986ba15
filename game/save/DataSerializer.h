#pragma once

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfReader.h"
#include "game/save/GraphBinding.h"
#include "game/save/SerializationError.h"
#include "game/save/XmlBinding.h"

namespace haulway {

// Reads and writes whole records to files: the binary form is the MS-NRBF
// object-graph format of the save file, the XML form a document of the same
// record. Every operation opens the file, does its work and closes it on every
// path; failures are raised as SerializationError.
//
// T is a record whose stored form (RecordFields) is declared where it is used: the
// save-file records' are in DataControl/GameData/StoredRecords.h.
class DataSerializer {
  public:
    // Files larger than this are not read: no save file comes near it.
    static constexpr std::uintmax_t MaxFileSize = std::uintmax_t{64} << 20;

    // append false replaces the file with hw::WriteFileAtomically, so a failed or
    // interrupted write leaves the previous file as it was. Reading opens only a
    // regular file and never blocks.
    template <class T>
    static void WriteToBinaryFile(const std::string& filePath, const T& objectToWrite,
                                  bool append = false);
    template <class T>
    static T ReadFromBinaryFile(const std::string& filePath);
    template <class T>
    static void WriteToXmlFile(const std::string& filePath, const T& objectToWrite,
                               bool append = false);
    template <class T>
    static T ReadFromXmlFile(const std::string& filePath);

    // The binary form in memory.
    template <class T>
    static std::vector<std::uint8_t> ToBytes(const T& objectToWrite);
    template <class T>
    static T FromBytes(std::span<const std::uint8_t> bytes);

  private:
    static void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                           bool append);
    static std::vector<std::uint8_t> ReadBytes(const std::string& path);
};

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
    WriteBytes(filePath, ToBytes(objectToWrite), append);
}

template <class T>
T DataSerializer::ReadFromBinaryFile(const std::string& filePath) {
    std::vector<std::uint8_t> bytes = ReadBytes(filePath);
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
    WriteBytes(filePath, std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()),
               append);
}

template <class T>
T DataSerializer::ReadFromXmlFile(const std::string& filePath) {
    std::vector<std::uint8_t> bytes = ReadBytes(filePath);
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

}  // namespace haulway

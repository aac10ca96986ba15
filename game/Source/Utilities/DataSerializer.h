#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace haulway {

// Raised by DataSerializer when a file cannot be opened, read, parsed or written,
// or holds a root of another type.
class SerializationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads and writes whole records to files: the binary form is the MS-NRBF
// object-graph format of the save file, the XML form a document of the same
// record. Every operation opens the file, does its work and closes it on every
// path; failures are raised as SerializationError.
//
// T is one of the save-file records: DataContainer::GameDataObject, TruckData,
// TruckData::UpgradesData, TilesSavedData, Mission.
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
};

}  // namespace haulway

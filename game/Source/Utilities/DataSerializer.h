#pragma once

#include <stdexcept>
#include <string>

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
class DataSerializer {
  public:
    // append false replaces the file through a temporary file and a rename, so a
    // failed write leaves the previous file as it was.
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
};

}  // namespace haulway

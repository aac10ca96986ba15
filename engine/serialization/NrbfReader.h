#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/serialization/NrbfGraph.h"

namespace hw::nrbf {

// Bounds on what a stream may make the reader build. Every length is also checked
// against the bytes left, so memory stays proportional to the input, except for runs
// of nulls, which the element budget bounds.
struct ReadLimits {
    int maxDepth = 64;                               // records nested inline in one another
    std::size_t maxElements = std::size_t{1} << 22;  // array elements in the whole graph
};

// Reads one object graph written by a .NET binary formatter: header, libraries,
// class, string and array records, references (also to objects further on), nulls and
// primitives, up to MessageEnd. Bytes after MessageEnd are left alone.
// Throws NrbfError, naming the byte offset, for anything it cannot read.
class NrbfReader {
  public:
    explicit NrbfReader(ReadLimits limits = {}) : limits_(limits) {}

    Graph read(std::span<const std::uint8_t> bytes);
    // Bytes the last successful read consumed, MessageEnd included.
    std::size_t consumed() const { return pos_; }

  private:
    [[noreturn]] void fail(const std::string& what) const;
    std::size_t left() const { return bytes_.size() - pos_; }
    void need(std::size_t n) const {
        if (n > left()) [[unlikely]]
            failShort(n);
    }
    [[noreturn]] void failShort(std::size_t n) const;
    std::uint8_t u8();
    std::int32_t i32();
    std::uint64_t uintN(std::size_t n);
    std::string lengthPrefixedString();
    std::int32_t count(const char* what);

    void readHeader();
    void readLibrary();
    const std::string& libraryName(std::int32_t id) const;
    Value readValue(int depth);
    Value readObjectRecord(RecordType type, int depth);
    Value readString();
    Value readClass(RecordType type, int depth);
    Value readArray(RecordType type, int depth);
    MemberType readMemberTypeInfo(BinaryType binary);
    Primitive readPrimitive(PrimitiveType type);
    PrimitiveType primitiveCode();
    void readElements(ArrayObject& array, std::size_t total, int depth);
    std::size_t registerObject(std::int32_t id, Object placeholder);
    void takeElements(std::size_t n);

    ReadLimits limits_;
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t elementsLeft_ = 0;
    Graph graph_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<std::int32_t> references_;
};

}  // namespace hw::nrbf

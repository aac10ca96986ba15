#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serialization/CompactGraph.h"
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
    // The same graph held in place: it views `bytes`, which must outlive it.
    CompactGraph readCompact(std::span<const std::uint8_t> bytes);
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
    // A little-endian unsigned integer of N bytes.
    template <std::size_t N>
    std::uint64_t fixed() {
        need(N);
        const std::uint8_t* b = bytes_.data() + pos_;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < N; ++i)
            v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
        pos_ += N;
        return v;
    }
    std::string_view lengthPrefixedString();
    std::int32_t count(const char* what);

    void readHeader();
    void readLibrary();
    std::string_view libraryName(std::int32_t id) const;
    Value readValue(int depth);
    Value readObjectRecord(RecordType type, int depth);
    Value readString();
    Value readClass(RecordType type, int depth);
    Value readArray(RecordType type, int depth);
    CompactGraph::Type readMemberTypeInfo(BinaryType binary);
    Primitive readPrimitive(PrimitiveType type);
    PrimitiveType primitiveCode();
    void readElements(std::uint32_t object, PrimitiveType primitive, bool primitives,
                      std::size_t total, int depth);
    std::uint32_t registerObject(const CompactGraph::Object& object);
    // Moves the values read since `mark` out of the stack as the object's values.
    void settle(std::uint32_t object, std::size_t mark);
    void takeElements(std::size_t n);

    ReadLimits limits_;
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t elementsLeft_ = 0;
    CompactGraph graph_;
    // Values of the objects being read, innermost last: nested records read in the
    // middle of their parent's members keep the parent's values together.
    std::vector<Value> stack_;
    // Libraries by id: the first few in a vector, any more in a map.
    static constexpr std::size_t FewLibraries = 8;
    std::vector<std::pair<std::int32_t, std::string_view>> libraries_;
    std::unordered_map<std::int32_t, std::string_view> moreLibraries_;
    std::vector<std::int32_t> references_;
};

}  // namespace hw::nrbf

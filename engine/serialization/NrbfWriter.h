#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfGraph.h"

namespace hw::nrbf {

// Writes an object graph the way the .NET binary formatter lays it out: the header,
// the root, then every referenced object in first-reference order, each class's
// metadata once (ClassWithMembersAndTypes) and ClassWithId for the next objects of
// the class, a BinaryLibrary before the first record that names it, strings and
// value types inline where first referenced, MessageEnd. Object ids are assigned
// in writing order; value types get negative ids, as .NET gives them.
// Value types nested more than MaxInlineDepth deep are written by reference instead.
// Throws NrbfError for a graph it cannot express (a dangling reference, a value
// that does not match its member's declared type).
class NrbfWriter {
  public:
    static constexpr int MaxInlineDepth = 16;

    std::vector<std::uint8_t> write(const Graph& graph);
    // Appends to `out`, so a caller can reuse one buffer.
    void write(const Graph& graph, std::vector<std::uint8_t>& out);

  private:
    void u8(std::uint8_t v) { out_->push_back(v); }
    void uintN(std::uint64_t v, std::size_t n);
    void i32(std::int32_t v) { uintN(static_cast<std::uint32_t>(v), 4); }
    void lengthPrefixedString(std::string_view s);
    void primitive(const Primitive& p);
    void memberTypeInfo(const MemberType& t);

    std::size_t indexOf(const ObjectRef& ref) const;
    std::int32_t idOf(std::size_t node);
    std::int32_t libraryId(const std::string& name);
    void writeObject(std::size_t node);
    void writeClass(std::int32_t id, const ClassObject& object);
    void writeArray(std::int32_t id, const ArrayObject& array);
    void writeValue(const Value& value);
    void writeElements(const ArrayObject& array);

    const Graph* graph_ = nullptr;
    std::vector<std::uint8_t>* out_ = nullptr;
    std::int32_t nextId_ = 1;
    std::vector<std::int32_t> ids_;       // per node; 0: no id yet
    std::vector<std::uint8_t> written_;   // per node: queued or written
    std::vector<std::int32_t> metadata_;  // per layout: id of its first object; 0: not yet
    std::vector<std::pair<std::string, std::int32_t>> libraries_;
    std::vector<std::size_t> queue_;
    int inlineDepth_ = 0;
};

}  // namespace hw::nrbf

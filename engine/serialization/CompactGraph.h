#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serialization/NrbfGraph.h"

namespace hw::nrbf {

class NrbfReader;

// An object graph as NrbfReader finds it, held in place: names and strings are views
// into the bytes read, which must outlive it, and the values of every object sit in
// one vector. Reading a record from it allocates a handful of vectors, not a few per
// object; toGraph gives the owning Graph of the same objects.
class CompactGraph {
  public:
    // The declared type of a member or of array elements; names are views.
    struct Type {
        BinaryType binary = BinaryType::Object;
        PrimitiveType primitive = PrimitiveType::Int32;
        std::string_view className;
        std::string_view library;
    };
    struct Member {
        std::string_view name;
        Type type;  // Object when the layout has no types
    };
    struct Layout {
        std::string_view name;
        std::string_view library;  // empty for system classes
        bool system = false;
        bool hasTypes = true;
        bool valueType = false;
        std::uint32_t firstMember = 0;
        std::uint32_t memberCount = 0;
    };
    enum class Kind : std::uint8_t { Class, Array, String };
    struct Object {
        Kind kind = Kind::Class;
        std::int32_t id = 0;
        std::uint32_t info = 0;   // Class: layout index; Array: array index
        std::uint32_t first = 0;  // Class, Array: first value; String: byte offset
        std::uint32_t count = 0;  // Class, Array: values; String: bytes
    };
    struct Array {
        Type element;
        std::uint32_t firstLength = 0;
        std::uint32_t rank = 0;
    };

    std::int32_t root() const { return root_; }
    // The object with the id, or null.
    const Object* find(std::int32_t id) const;
    const Object* findClass(std::int32_t id) const { return findKind(id, Kind::Class); }
    const Object* findArray(std::int32_t id) const { return findKind(id, Kind::Array); }
    const Object* findString(std::int32_t id) const { return findKind(id, Kind::String); }

    std::size_t layoutCount() const { return layouts_.size(); }
    const Layout& layout(std::uint32_t index) const { return layouts_[index]; }
    std::span<const Member> members(const Layout& l) const {
        return {members_.data() + l.firstMember, l.memberCount};
    }
    // The index of a member, also under its auto-property name "<name>k__BackingField".
    // The member at `expected` is tried first: streams usually keep the declared order.
    std::optional<std::size_t> memberIndex(std::uint32_t layout, std::string_view member,
                                           std::size_t expected = 0) const;

    // A class's members or an array's elements (row-major).
    std::span<const Value> values(const Object& o) const {
        return {values_.data() + o.first, o.count};
    }
    const Array& array(const Object& o) const { return arrays_[o.info]; }
    std::span<const std::int32_t> lengths(const Object& o) const {
        const Array& a = array(o);
        return {lengths_.data() + a.firstLength, a.rank};
    }
    std::string_view text(const Object& o) const {
        return {reinterpret_cast<const char*>(bytes_.data()) + o.first, o.count};
    }

    // The same graph with its own copies of every name and string.
    Graph toGraph() const;

  private:
    friend class NrbfReader;

    const Object* findKind(std::int32_t id, Kind kind) const {
        const Object* o = find(id);
        return o && o->kind == kind ? o : nullptr;
    }
    // Adds an object under its id and returns its index; null when the id is taken.
    std::optional<std::uint32_t> add(const Object& object);

    std::span<const std::uint8_t> bytes_;
    std::int32_t root_ = 0;
    std::vector<Layout> layouts_;
    std::vector<Member> members_;
    std::vector<Object> objects_;
    std::vector<Array> arrays_;
    std::vector<std::int32_t> lengths_;
    std::vector<Value> values_;
    std::vector<std::string_view> decimals_;  // Decimal primitives hold an index here
    // Object index + 1 by id: small ids (the usual ones) in vectors, the rest in a map.
    static constexpr std::int32_t DenseIds = 1 << 16;
    std::vector<std::uint32_t> positive_, negative_;
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

}  // namespace hw::nrbf

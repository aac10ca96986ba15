#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/serialization/NrbfTypes.h"

namespace hw::nrbf {

// One primitive value of any of the formatter's primitive types. Integers are kept
// sign- or zero-extended, Single and Double as their bit patterns, Char as its code
// point, Decimal as an index into the graph's decimal texts.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;

    static Primitive Boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
    static Primitive Int32(std::int32_t v) {
        return {PrimitiveType::Int32, static_cast<std::uint64_t>(static_cast<std::int64_t>(v))};
    }
    static Primitive Single(float v);
    static Primitive Double(double v);

    bool isIntegral() const;
    // The value of an integral type (Boolean, Char and the integer types).
    std::optional<std::int64_t> integer() const;
    // The value of Single or Double.
    std::optional<double> real() const;
    std::optional<float> single() const;
};

// Whether a stored member name is `member`, also as the field C# gives an auto-property,
// "<member>k__BackingField".
bool IsMemberName(std::string_view stored, std::string_view member);

struct Null {};
// A reference to an object of the graph (a class, an array or a string) by its id.
struct ObjectRef {
    std::int32_t id = 0;
};
using Value = std::variant<Null, Primitive, ObjectRef>;

// The metadata a class record carries: shared by every object of the class.
struct ClassLayout {
    std::string name;     // full type name, e.g. "DataContainer+GameDataObject"
    std::string library;  // library name; empty for system classes
    bool system = false;
    bool hasTypes = true;  // false: written as a ClassWithMembers record, every value a record
    // A value type (an enumeration or a struct): the writer puts each object inline
    // where it is referenced, as .NET does.
    bool valueType = false;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // empty when hasTypes is false

    // The index of a member, also under its auto-property name "<name>k__BackingField".
    std::optional<std::size_t> memberIndex(std::string_view member) const;
};

struct ClassObject {
    std::uint32_t layout = 0;  // index of the graph's layout
    std::vector<Value> members;
};

struct ArrayObject {
    MemberType element;                 // Primitive, String, Object or a class
    std::vector<std::int32_t> lengths;  // one per rank; a single array has one
    std::vector<Value> elements;        // row-major
};

struct StringObject {
    std::string value;  // UTF-8
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

// An object graph as the format holds it: objects by id, class layouts, and a root.
class Graph {
  public:
    struct Node {
        std::int32_t id;
        Object object;
    };

    std::int32_t root() const { return root_; }
    void setRoot(std::int32_t id) { root_ = id; }

    std::uint32_t addLayout(ClassLayout layout);
    // Layouts are immutable once shared, so one layout can serve many graphs.
    std::uint32_t addLayout(std::shared_ptr<const ClassLayout> layout);
    const ClassLayout& layout(std::uint32_t index) const { return *layouts_.at(index); }
    // A layout to change: copied first when another graph shares it.
    ClassLayout& layout(std::uint32_t index);
    std::size_t layoutCount() const { return layouts_.size(); }

    // Adds an object under the next free id and returns the id.
    std::int32_t add(Object object);
    // Adds an object under a given id; false when the id is taken.
    bool insert(std::int32_t id, Object object);
    // The object with the id, or null.
    const Object* find(std::int32_t id) const;
    Object* find(std::int32_t id);
    std::optional<std::size_t> indexOf(std::int32_t id) const;
    const std::vector<Node>& nodes() const { return nodes_; }
    Node& node(std::size_t index) { return nodes_[index]; }
    void reserve(std::size_t objects);

    std::int32_t addString(std::string value) { return add(StringObject{std::move(value)}); }
    // The text of a Decimal primitive.
    Primitive addDecimal(std::string text);
    const std::string& decimalText(const Primitive& p) const;

    // Typed look-ups; null when the id is missing or holds another kind of object.
    const ClassObject* findClass(std::int32_t id) const;
    const ArrayObject* findArray(std::int32_t id) const;
    const StringObject* findString(std::int32_t id) const;

  private:
    std::int32_t root_ = 0;
    std::int32_t nextId_ = 1;
    std::vector<std::shared_ptr<const ClassLayout>> layouts_;
    std::vector<bool> ownLayout_;  // created by this graph, not const, not shared
    std::vector<Node> nodes_;
    // Node index + 1 by id: small ids (the usual ones) in vectors, the rest in a map.
    static constexpr std::int32_t DenseIds = 1 << 16;
    std::vector<std::uint32_t> positive_, negative_;
    std::unordered_map<std::int32_t, std::size_t> sparse_;
    std::uint32_t* slot(std::int32_t id, bool grow);
    std::vector<std::string> decimals_;
};

}  // namespace hw::nrbf

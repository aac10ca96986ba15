/*
 * Implements the graph that owns its names and strings: primitives packed into 64 bits, class
 * layouts that several graphs may share, and objects kept in insertion order and found by id.
 * Small ids map to node positions through two dense vectors, the rest through a hash map. Changing
 * a layout first makes a private copy when someone else may hold it.
 */
#include "engine/serialization/NrbfGraph.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "engine/serialization/NrbfError.h"

namespace hw::nrbf {

Primitive Primitive::Single(float v) {
    return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)};
}

Primitive Primitive::Double(double v) {
    return {PrimitiveType::Double, std::bit_cast<std::uint64_t>(v)};
}

bool Primitive::isIntegral() const {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
            return true;
        case PrimitiveType::UInt64:
            // integer() returns a signed 64-bit value, so a UInt64 above 2^63 - 1 does not count
            // as integral and integer() gives null for it.
            return bits <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        default:
            return false;
    }
}

std::optional<std::int64_t> Primitive::integer() const {
    if (!isIntegral()) return std::nullopt;
    // Signed types are stored sign-extended, so the cast restores them: an Int32 of -1 is held as
    // 64 one bits.
    return static_cast<std::int64_t>(bits);
}

std::optional<double> Primitive::real() const {
    if (type == PrimitiveType::Single)
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (type == PrimitiveType::Double) return std::bit_cast<double>(bits);
    return std::nullopt;
}

std::optional<float> Primitive::single() const {
    if (type == PrimitiveType::Single)
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (type == PrimitiveType::Double) return static_cast<float>(std::bit_cast<double>(bits));
    return std::nullopt;
}

bool IsMemberName(std::string_view n, std::string_view member) {
    if (n == member) return true;
    constexpr std::string_view suffix = ">k__BackingField";
    // For member "hp" the stored name "<hp>k__BackingField" has 2 + 16 + 1 = 19 characters. The
    // length test comes first, so front() is not reached for an empty name.
    return n.size() == member.size() + suffix.size() + 1 && n.front() == '<' &&
           n.substr(1, member.size()) == member && n.ends_with(suffix);
}

std::optional<std::size_t> ClassLayout::memberIndex(std::string_view member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i)
        if (IsMemberName(memberNames[i], member)) return i;
    return std::nullopt;
}

std::uint32_t Graph::addLayout(ClassLayout layout) {
    layouts_.push_back(std::make_shared<ClassLayout>(std::move(layout)));
    ownLayout_.push_back(true);
    return static_cast<std::uint32_t>(layouts_.size() - 1);
}

std::uint32_t Graph::addLayout(std::shared_ptr<const ClassLayout> layout) {
    layouts_.push_back(std::move(layout));
    ownLayout_.push_back(false);
    return static_cast<std::uint32_t>(layouts_.size() - 1);
}

ClassLayout& Graph::layout(std::uint32_t index) {
    auto& shared = layouts_.at(index);
    // A layout handed in from outside is copied even if this graph is its last holder, as it may
    // have been created const. One made here is copied only while shared, for instance after the
    // graph itself was copied.
    if (!ownLayout_[index] || shared.use_count() > 1) {
        shared = std::make_shared<ClassLayout>(*shared);
        ownLayout_[index] = true;
    }
    // Made here as a non-const ClassLayout and held by this graph alone.
    return const_cast<ClassLayout&>(*shared);
}

std::uint32_t* Graph::slot(std::int32_t id, bool grow) {
    if (id <= -DenseIds || id >= DenseIds) return nullptr;
    auto& dense = id >= 0 ? positive_ : negative_;
    auto at = static_cast<std::size_t>(id >= 0 ? id : -static_cast<std::int64_t>(id));
    if (at >= dense.size()) {
        if (!grow) return nullptr;
        dense.resize(std::max(at + 1, dense.size() * 2), 0);
    }
    // The pointer goes into a vector that can grow, so it must be used before the next call that
    // may resize it.
    return &dense[at];
}

std::int32_t Graph::add(Object object) {
    // Skips ids already taken through insert: with 1 and 2 in use, the first add gives 3. The
    // counter never goes back.
    while (indexOf(nextId_))
        ++nextId_;
    std::int32_t id = nextId_++;
    insert(id, std::move(object));
    return id;
}

bool Graph::insert(std::int32_t id, Object object) {
    // Dense slots hold the node index plus one, with zero for free; the map holds the plain index,
    // as a missing key already says free.
    if (std::uint32_t* s = slot(id, true)) {
        if (*s) return false;
        *s = static_cast<std::uint32_t>(nodes_.size() + 1);
    } else if (!sparse_.try_emplace(id, nodes_.size()).second) {
        return false;
    }
    nodes_.push_back(Node{id, std::move(object)});
    return true;
}

std::optional<std::size_t> Graph::indexOf(std::int32_t id) const {
    // With grow false, slot changes nothing, so casting away const here leaves the graph
    // untouched.
    if (std::uint32_t* s = const_cast<Graph*>(this)->slot(id, false)) {
        if (*s) return *s - 1;
        return std::nullopt;
    }
    // A null slot can also mean a dense vector that is still too short for the id. Such an id is
    // not in the map either.
    if (id > -DenseIds && id < DenseIds) return std::nullopt;
    auto it = sparse_.find(id);
    if (it == sparse_.end()) return std::nullopt;
    return it->second;
}

const Object* Graph::find(std::int32_t id) const {
    auto index = indexOf(id);
    return index ? &nodes_[*index].object : nullptr;
}

Object* Graph::find(std::int32_t id) {
    auto index = indexOf(id);
    // Points into nodes_, so adding an object may leave the pointer dangling.
    return index ? &nodes_[*index].object : nullptr;
}

void Graph::reserve(std::size_t objects) {
    nodes_.reserve(objects);
    // Ids run from 1 up in the usual stream; sized once instead of doubling from 1.
    const std::size_t ids = std::min<std::size_t>(objects + 1, DenseIds);
    if (positive_.size() < ids) positive_.resize(ids, 0);
}

Primitive Graph::addDecimal(std::string text) {
    decimals_.push_back(std::move(text));
    // The primitive carries only an index, so it has meaning only together with the graph that
    // holds the text.
    return {PrimitiveType::Decimal, decimals_.size() - 1};
}

const std::string& Graph::decimalText(const Primitive& p) const {
    if (p.type != PrimitiveType::Decimal || p.bits >= decimals_.size())
        throw NrbfError("not a decimal of this graph");
    return decimals_[p.bits];
}

const ClassObject* Graph::findClass(std::int32_t id) const {
    const Object* o = find(id);
    return o ? std::get_if<ClassObject>(o) : nullptr;
}

const ArrayObject* Graph::findArray(std::int32_t id) const {
    const Object* o = find(id);
    return o ? std::get_if<ArrayObject>(o) : nullptr;
}

const StringObject* Graph::findString(std::int32_t id) const {
    const Object* o = find(id);
    return o ? std::get_if<StringObject>(o) : nullptr;
}

}  // namespace hw::nrbf

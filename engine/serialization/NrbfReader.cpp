/*
 * Parses a .NET binary-formatter stream in one forward pass over a byte cursor, recursing when a
 * class member or array element holds a nested record. Classes and arrays are registered under
 * their ids before their contents are read, so nested records can already name them. Values of
 * classes and record arrays gather on a shared stack and move to the graph once complete, which
 * keeps each object's values contiguous; primitive arrays skip the stack. References may point
 * forward, so they are noted during the pass and checked after MessageEnd. Names and strings stay
 * views into the input, and readCompact resets the state for each new stream.
 */
#include "engine/serialization/NrbfReader.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/serialization/NrbfError.h"

namespace hw::nrbf {

namespace {

// Moves the sign bit of a value of 1 to 8 bytes up to bit 63, then shifts back arithmetically so
// that it fills the upper bits. For one byte 0xFE the shift is 56 and the result is
// 0xFFFFFFFFFFFFFFFE, which is -2 as a signed number.
std::uint64_t SignExtend(std::uint64_t v, std::size_t bytes) {
    const unsigned shift = 64 - 8 * static_cast<unsigned>(bytes);
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(v << shift) >> shift);
}

}  // namespace

// The offset reported is the current cursor, so callers that have already consumed an offending
// record type set pos_ back to it before calling.
void NrbfReader::fail(const std::string& what) const {
    throw NrbfError(what + " (at byte " + std::to_string(pos_) + ")");
}

void NrbfReader::failShort(std::size_t n) const {
    fail("stream ends early: " + std::to_string(n) + " byte(s) needed, " + std::to_string(left()) +
         " left");
}

// As in the other readers, need comes before the cursor moves. That keeps pos_ from passing the
// end, so left() cannot wrap around.
std::uint8_t NrbfReader::u8() {
    need(1);
    return bytes_[pos_++];
}

// Assembling the bytes by shifts gives the little-endian value whatever the host's byte order or
// the alignment of the data.
std::int32_t NrbfReader::i32() {
    need(4);
    const std::uint8_t* b = bytes_.data() + pos_;
    pos_ += 4;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

// Returns a view into the input, not a copy, so the result lives only as long as the caller's
// bytes.
std::string_view NrbfReader::lengthPrefixedString() {
    // Seven bits per byte, low bits first, at most five bytes, at most 2^31 - 1.
    std::uint32_t length = 0;
    // The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300.
    for (int i = 0;; ++i) {
        std::uint8_t b = u8();
        // Four bytes supply 28 bits, so the fifth may add only three. The test also rejects a
        // continuation bit there, which ends the loop after at most five bytes.
        if (i == 4 && b > 0x07) fail("string length does not fit in 31 bits");
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    need(length);
    std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
}

// For numbers that become sizes: a negative one would turn into a huge std::size_t when cast.
std::int32_t NrbfReader::count(const char* what) {
    std::int32_t n = i32();
    if (n < 0) fail(std::string("negative ") + what);
    return n;
}

// Charges one budget shared by all arrays of the graph, nested ones included. It is needed besides
// the byte checks because a null run of five bytes can claim up to 2^31 - 1 elements.
void NrbfReader::takeElements(std::size_t n) {
    if (n > elementsLeft_)
        fail("array of " + std::to_string(n) + " elements exceeds the element budget");
    elementsLeft_ -= n;
}

Graph NrbfReader::read(std::span<const std::uint8_t> bytes) {
    // toGraph makes its own copies of the names and strings, so this result, unlike that of
    // readCompact, does not depend on the input staying alive.
    return readCompact(bytes).toGraph();
}

CompactGraph NrbfReader::readCompact(std::span<const std::uint8_t> bytes) {
    // Set before the size check, because fail reports pos_ and would otherwise show the offset
    // left by an earlier read.
    bytes_ = bytes;
    pos_ = 0;
    // Offsets and counts are kept in 32 bits.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        fail("stream of " + std::to_string(bytes.size()) + " bytes is too large");
    elementsLeft_ = limits_.maxElements;
    graph_ = CompactGraph();
    graph_.bytes_ = bytes;
    // Sized from the stream: a typical object takes some 25 bytes, a value 6.
    const std::size_t size = std::min<std::size_t>(bytes.size(), std::size_t{1} << 20);
    // These are starting capacities, not limits: the size they derive from is capped at 1 MiB, and
    // the vectors grow beyond them when a larger stream needs it.
    graph_.objects_.reserve(size / 24 + 8);
    graph_.values_.reserve(size / 6 + 8);
    graph_.members_.reserve(size / 32 + 8);
    graph_.layouts_.reserve(size / 128 + 4);
    graph_.arrays_.reserve(size / 96 + 4);
    graph_.lengths_.reserve(size / 96 + 4);
    // The id tables are resized, not just reserved, since they are indexed directly by id. An
    // entry holds the object index plus one, so 0 marks a free id.
    graph_.positive_.resize(size / 24 + 9, 0);
    graph_.negative_.resize(size / 96 + 9, 0);  // .NET numbers value types -1, -2, ...
    stack_.clear();
    stack_.reserve(64);
    libraries_.clear();
    moreLibraries_.clear();
    references_.clear();
    references_.reserve(size / 48 + 8);

    readHeader();
    for (;;) {
        const std::size_t at = pos_;
        auto type = static_cast<RecordType>(u8());
        // MessageEnd is accepted only here, between top-level records. Inside a class or an array
        // readValue rejects it, so a stream cannot stop halfway through an object.
        if (type == RecordType::MessageEnd) break;
        if (type == RecordType::BinaryLibrary) {
            readLibrary();
            continue;
        }
        if (!IsObjectRecord(type)) {
            pos_ = at;
            fail("record type " + std::to_string(static_cast<int>(type)) +
                 " cannot stand at the top level");
        }
        // The returned reference is dropped because the record has already registered its object
        // in the graph. Top-level records count as depth 1.
        readObjectRecord(type, 1);
    }
    // Checked only now, since a reference may precede the object it names. Objects defined inline
    // are not in this list: they were registered while being read.
    for (std::int32_t id : references_)
        if (!graph_.find(id))
            fail("reference to object " + std::to_string(id) + ", which the stream never defines");
    if (!graph_.find(graph_.root()))
        fail("the root object " + std::to_string(graph_.root()) + " is not in the stream");
    // Leaves graph_ moved from; the next readCompact assigns a fresh one before using it.
    return std::move(graph_);
}

void NrbfReader::readHeader() {
    if (u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        fail("not a binary-formatter stream: no header record");
    graph_.root_ = i32();
    i32();  // header id: not used by object graphs
    std::int32_t major = i32();
    std::int32_t minor = i32();
    if (major != 1 || minor != 0)
        fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
}

// Ids must be unique across both containers, so the vector and the map are both searched before
// the new one is stored.
void NrbfReader::readLibrary() {
    std::int32_t id = i32();
    std::string_view name = lengthPrefixedString();
    bool taken = false;
    for (const auto& [known, n] : libraries_)
        taken = taken || known == id;
    if (taken || moreLibraries_.contains(id))
        fail("library id " + std::to_string(id) + " defined twice");
    // The first eight libraries go to the vector, later ones to the map. An id is in just one of
    // them, so libraryName can stop at the first match.
    if (libraries_.size() < FewLibraries)
        libraries_.emplace_back(id, name);
    else
        moreLibraries_.emplace(id, name);
}

// Throws for an unknown id, so a library record has to come before the class or type that names
// it.
std::string_view NrbfReader::libraryName(std::int32_t id) const {
    for (const auto& [known, name] : libraries_)
        if (known == id) return name;
    auto it = moreLibraries_.find(id);
    if (it == moreLibraries_.end()) fail("unknown library id " + std::to_string(id));
    return it->second;
}

// The returned index stays valid while nested records add objects, whereas a reference into
// objects_ could dangle when that vector grows.
std::uint32_t NrbfReader::registerObject(const CompactGraph::Object& object) {
    auto index = graph_.add(object);
    if (!index) fail("object id " + std::to_string(object.id) + " defined twice");
    return *index;
}

// Nested objects settle before their parent, so everything above mark belongs to this object. With
// 5 values on the stack, mark 2 and 10 values already in the graph, the object gets first = 10 and
// count = 3, and the stack shrinks back to 2.
void NrbfReader::settle(std::uint32_t object, std::size_t mark) {
    auto& values = graph_.values_;
    // first and count are 32-bit fields; the check comes before the casts that would truncate
    // them.
    if (values.size() + (stack_.size() - mark) > std::numeric_limits<std::uint32_t>::max())
        fail("too many values in one graph");
    CompactGraph::Object& o = graph_.objects_[object];
    o.first = static_cast<std::uint32_t>(values.size());
    o.count = static_cast<std::uint32_t>(stack_.size() - mark);
    values.insert(values.end(), stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
    stack_.resize(mark);
}

// Reads one value for a class member or array element. Runs of nulls are not accepted here:
// readElements handles them itself, as they fill several elements at once.
Value NrbfReader::readValue(int depth) {
    for (;;) {
        const std::size_t at = pos_;
        auto type = static_cast<RecordType>(u8());
        switch (type) {
            case RecordType::BinaryLibrary:
                readLibrary();
                continue;  // a library may precede the record that uses it
            case RecordType::ObjectNull:
                return Null{};
            case RecordType::MemberReference: {
                std::int32_t id = i32();
                // Noted for the check at the end of readCompact; the target may not have been read
                // yet.
                references_.push_back(id);
                return ObjectRef{id};
            }
            case RecordType::MemberPrimitiveTyped:
                return readPrimitive(primitiveCode());
            default:
                if (IsObjectRecord(type)) return readObjectRecord(type, depth);
                // Steps back so that the error names the offset of the record, not of the byte
                // after it.
                pos_ = at;
                fail("record type " + std::to_string(static_cast<int>(type)) +
                     " cannot stand for a value");
        }
    }
}

Value NrbfReader::readObjectRecord(RecordType type, int depth) {
    // Classes and arrays read their nested values at depth + 1, so this bounds the recursion and
    // with it the call stack. With the default limit of 64, a record at depth 65 fails.
    if (depth > limits_.maxDepth)
        fail("records nested deeper than " + std::to_string(limits_.maxDepth));
    switch (type) {
        case RecordType::BinaryObjectString:
            return readString();
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return readArray(type, depth);
        default:
            return readClass(type, depth);
    }
}

// Stores the text as an offset and a length within the input. The offset fits in 32 bits because
// readCompact limits the stream size.
Value NrbfReader::readString() {
    std::int32_t id = i32();
    std::string_view value = lengthPrefixedString();
    registerObject(
        {CompactGraph::Kind::String, id, 0,
         static_cast<std::uint32_t>(value.data() - reinterpret_cast<const char*>(bytes_.data())),
         static_cast<std::uint32_t>(value.size())});
    return ObjectRef{id};
}

// Validates the byte before the cast, so later switches on PrimitiveType see only codes that carry
// a value.
PrimitiveType NrbfReader::primitiveCode() {
    std::uint8_t code = u8();
    if (!IsValuePrimitive(code)) fail("invalid primitive type " + std::to_string(code));
    return static_cast<PrimitiveType>(code);
}

// Reads what follows a type code, which depends on the code: a primitive code, a class name, a
// class name with a library id, or nothing at all for the others.
CompactGraph::Type NrbfReader::readMemberTypeInfo(BinaryType binary) {
    CompactGraph::Type t;
    t.binary = binary;
    switch (binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            t.primitive = primitiveCode();
            break;
        case BinaryType::SystemClass:
            t.className = lengthPrefixedString();
            break;
        case BinaryType::Class:
            t.className = lengthPrefixedString();
            t.library = libraryName(i32());
            break;
        default:
            break;
    }
    return t;
}

// Reads a class record in three steps: find or build the layout, register the object, then read
// one value per member in layout order. ClassWithId carries no layout of its own and shares that
// of an earlier object.
Value NrbfReader::readClass(RecordType type, int depth) {
    std::int32_t id = i32();
    std::uint32_t layoutIndex = 0;
    if (type == RecordType::ClassWithId) {
        std::int32_t metadataId = i32();
        const CompactGraph::Object* metadata = graph_.findClass(metadataId);
        if (!metadata)
            fail("class metadata " + std::to_string(metadataId) + " is not defined before its use");
        // The metadata object may still be in the middle of its own members, as when a list node
        // contains the next node inline; its layout index is set at registration.
        layoutIndex = metadata->info;
    } else {
        CompactGraph::Layout layout;
        layout.system = type == RecordType::SystemClassWithMembers ||
                        type == RecordType::SystemClassWithMembersAndTypes;
        layout.hasTypes = type == RecordType::SystemClassWithMembersAndTypes ||
                          type == RecordType::ClassWithMembersAndTypes;
        layout.name = lengthPrefixedString();
        std::int32_t members = count("member count");
        // Every member name takes at least one byte, and so does its type when typed.
        need(static_cast<std::size_t>(members) * (layout.hasTypes ? 2 : 1));
        auto& all = graph_.members_;
        layout.firstMember = static_cast<std::uint32_t>(all.size());
        layout.memberCount = static_cast<std::uint32_t>(members);
        // New members start with the default type Object, which is what they keep when the record
        // carries no types.
        all.resize(all.size() + static_cast<std::size_t>(members));
        // The span stays valid because nothing grows members_ until the member values are read
        // further down.
        const std::span<CompactGraph::Member> own(all.data() + layout.firstMember,
                                                  layout.memberCount);
        for (CompactGraph::Member& m : own)
            m.name = lengthPrefixedString();
        if (layout.hasTypes) {
            need(own.size());
            // The stream holds all the type codes first and then the extra information for all of
            // them, so this takes two passes over the members.
            for (CompactGraph::Member& m : own) {
                std::uint8_t code = u8();
                if (code > 7) fail("invalid member type " + std::to_string(code));
                m.type.binary = static_cast<BinaryType>(code);
            }
            for (CompactGraph::Member& m : own)
                m.type = readMemberTypeInfo(m.type.binary);
        }
        if (!layout.system) layout.library = libraryName(i32());
        layoutIndex = static_cast<std::uint32_t>(graph_.layouts_.size());
        graph_.layouts_.push_back(layout);
    }
    // Registered before the members are read, so that a nested ClassWithId record can name this
    // object as its metadata. The value range stays empty until settle fills it in.
    const std::uint32_t object = registerObject({CompactGraph::Kind::Class, id, layoutIndex, 0, 0});
    // .NET gives value types (enumerations, structs) negative ids.
    if (id < 0) graph_.layouts_[layoutIndex].valueType = true;

    const CompactGraph::Layout& layout = graph_.layouts_[layoutIndex];
    // Copied out now because nested classes append to layouts_, which may move its storage and
    // leave the layout reference dangling.
    const bool typed = layout.hasTypes;
    const std::size_t first = layout.firstMember;
    const std::size_t n = layout.memberCount;
    // Each member value takes at least one byte.
    need(n);
    const std::size_t mark = stack_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Nested records add layouts and members: looked up afresh for each member.
        const CompactGraph::Type& t = graph_.members_[first + i].type;
        // A typed primitive is stored as bare bytes without a record type in front. Every other
        // member is a full record that readValue identifies by its first byte.
        if (typed && t.binary == BinaryType::Primitive) {
            stack_.push_back(readPrimitive(t.primitive));
        } else {
            const Value v = readValue(depth + 1);
            stack_.push_back(v);
        }
    }
    settle(object, mark);
    return ObjectRef{id};
}

Value NrbfReader::readArray(RecordType type, int depth) {
    std::int32_t id = i32();
    CompactGraph::Array array;
    // Taken before the lengths are appended. No nested record is read until they are all in, so
    // one array's lengths stay contiguous.
    array.firstLength = static_cast<std::uint32_t>(graph_.lengths_.size());
    std::size_t total = 0;
    if (type == RecordType::BinaryArray) {
        std::uint8_t kind = u8();
        if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
            fail("invalid array type " + std::to_string(kind));
        std::int32_t rank = i32();
        if (rank < 1 || rank > 32) fail("invalid array rank " + std::to_string(rank));
        array.rank = static_cast<std::uint32_t>(rank);
        total = 1;
        for (std::int32_t r = 0; r < rank; ++r) {
            std::int32_t length = count("array length");
            graph_.lengths_.push_back(length);
            // Dividing first avoids overflow in the product. With a budget of 4194304, lengths
            // 3000 and 2000 fail because 3000 > 4194304 / 2000 = 2097. A zero length skips the
            // division and makes the total 0.
            if (length != 0 && total > limits_.maxElements / static_cast<std::size_t>(length))
                fail("array dimensions exceed the element budget");
            total *= static_cast<std::size_t>(length);
        }
        // The three array kinds with lower bounds have the highest codes, 3 to 5, so one
        // comparison covers them. The bounds must be consumed even though they are not kept, or
        // the element type would be read from the wrong place.
        if (kind >= static_cast<std::uint8_t>(BinaryArrayType::SingleOffset))
            for (std::int32_t r = 0; r < rank; ++r)
                i32();  // lower bounds: the elements are kept row-major from zero
        std::uint8_t code = u8();
        if (code > 7) fail("invalid element type " + std::to_string(code));
        array.element = readMemberTypeInfo(static_cast<BinaryType>(code));
    } else {
        std::int32_t length = count("array length");
        graph_.lengths_.push_back(length);
        array.rank = 1;
        total = static_cast<std::size_t>(length);
        if (type == RecordType::ArraySinglePrimitive) {
            array.element.binary = BinaryType::Primitive;
            array.element.primitive = primitiveCode();
        } else {
            array.element.binary =
                type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
    }
    // Charged before the array is registered and its elements are read, so an oversized array
    // fails before space for its elements is reserved.
    takeElements(total);
    const auto arrayIndex = static_cast<std::uint32_t>(graph_.arrays_.size());
    graph_.arrays_.push_back(array);
    const std::uint32_t object = registerObject({CompactGraph::Kind::Array, id, arrayIndex, 0, 0});
    readElements(object, array.element.primitive, array.element.binary == BinaryType::Primitive,
                 total, depth);
    return ObjectRef{id};
}

void NrbfReader::readElements(std::uint32_t object, PrimitiveType primitive, bool primitives,
                              std::size_t total, int depth) {
    if (primitives) {
        // An array of 1000 Int32 values needs 4000 bytes to be left, which is checked before the
        // vector grows.
        const std::size_t size = PrimitiveSize(primitive);
        // Variable-size primitives still take at least one byte each.
        need(total * (size ? size : 1));
        // No records nest in a primitive array: its values go straight to the graph.
        auto& values = graph_.values_;
        // This reference is safe to hold because readPrimitive adds no objects, so objects_ does
        // not move during the loop.
        CompactGraph::Object& o = graph_.objects_[object];
        o.first = static_cast<std::uint32_t>(values.size());
        o.count = static_cast<std::uint32_t>(total);
        values.reserve(values.size() + total);
        for (std::size_t i = 0; i < total; ++i)
            values.push_back(readPrimitive(primitive));
        return;
    }
    // Records take at least one byte, except runs of nulls.
    const std::size_t mark = stack_.size();
    // total may consist largely of null runs, so the reservation is also limited by the bytes
    // left.
    stack_.reserve(mark + std::min(total, left()));
    constexpr auto kNull256 = static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256);
    constexpr auto kNullMany = static_cast<std::uint8_t>(RecordType::ObjectNullMultiple);
    while (stack_.size() - mark < total) {
        need(1);
        // Only peeks at the code: unless it starts a null run, the cursor must still be on the
        // record type when readValue reads it.
        const std::uint8_t code = bytes_[pos_];
        if (code == kNull256 || code == kNullMany) {
            ++pos_;
            std::size_t nulls =
                code == kNull256 ? u8() : static_cast<std::size_t>(count("null count"));
            // Compared with the elements still open: in an array of 10 with 7 filled, a run of 4
            // fails. A run of 0 adds nothing, but its bytes are consumed, so the loop still
            // advances.
            if (nulls > total - (stack_.size() - mark))
                fail("run of nulls past the end of the array");
            stack_.insert(stack_.end(), nulls, Null{});
            continue;
        }
        const Value v = readValue(depth + 1);
        stack_.push_back(v);
    }
    settle(object, mark);
}

Primitive NrbfReader::readPrimitive(PrimitiveType type) {
    Primitive p{type, 0};
    switch (type) {
        case PrimitiveType::Boolean:
            p.bits = u8() != 0;
            break;
        case PrimitiveType::Byte:
            p.bits = fixed<1>();
            break;
        case PrimitiveType::SByte:
            p.bits = SignExtend(fixed<1>(), 1);
            break;
        case PrimitiveType::Int16:
            p.bits = SignExtend(fixed<2>(), 2);
            break;
        case PrimitiveType::UInt16:
            p.bits = fixed<2>();
            break;
        case PrimitiveType::Int32:
            p.bits = SignExtend(fixed<4>(), 4);
            break;
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            p.bits = fixed<4>();
            break;
        case PrimitiveType::Char: {
            // One character in UTF-8.
            std::uint8_t lead = u8();
            // The lead byte's high bits tell how many bytes follow; 4 stands for a byte that
            // cannot start a character.
            std::size_t extra = lead < 0x80           ? 0
                                : (lead >> 5) == 0x6  ? 1
                                : (lead >> 4) == 0xE  ? 2
                                : (lead >> 3) == 0x1E ? 3
                                                      : 4;
            if (extra == 4) fail("invalid UTF-8 character");
            // The mask keeps the payload bits of the lead byte: five, four or three for one, two
            // or three following bytes. For 0xC3 0xA9 this gives 3, then (3 << 6) | 0x29 = 0xE9.
            std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
            for (std::size_t i = 0; i < extra; ++i) {
                std::uint8_t b = u8();
                if ((b & 0xC0) != 0x80) fail("invalid UTF-8 character");
                cp = (cp << 6) | (b & 0x3F);
            }
            p.bits = cp;
            break;
        }
        case PrimitiveType::Decimal:
            // The text does not fit in 64 bits, so it is kept as a view in decimals_ and the
            // primitive holds its index there.
            graph_.decimals_.push_back(lengthPrefixedString());
            p.bits = graph_.decimals_.size() - 1;
            break;
        default:  // the 8-byte types
            // The raw 64 bits are kept for all of these; Double stays a bit pattern, and DateTime
            // and TimeSpan are not interpreted.
            p.bits = fixed<8>();
            break;
    }
    return p;
}

}  // namespace hw::nrbf

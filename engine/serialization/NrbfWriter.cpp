/*
 * Serializes an object graph into the .NET binary format, appending the bytes to a caller's
 * vector. Writing starts at the root and works through a queue: strings and shallow value types
 * are nested where they are first met, while other objects are written as references and queued to
 * follow as records of their own. Objects and libraries draw their ids from one counter, which
 * keeps ids distinct across both. The per-node and per-layout tables are shared by the whole
 * traversal and decide whether a value becomes a full record, a reference or a shortened class
 * record. Inconsistent graphs end in NrbfError, by which time part of the output may already be
 * appended.
 */
#include "engine/serialization/NrbfWriter.h"

#include <numeric>

#include "engine/serialization/NrbfError.h"

namespace hw::nrbf {

namespace {

// Strings and arrays give false; a class object takes the answer from its layout. Both the sign of
// an id and the choice to nest a record depend on this.
bool IsValueType(const Graph& graph, const Object& o) {
    const auto* c = std::get_if<ClassObject>(&o);
    return c && graph.layout(c->layout).valueType;
}

}  // namespace

// Emits the lowest byte first, so 0x0102 with n = 2 becomes 02 01.
void NrbfWriter::uintN(std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out_->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void NrbfWriter::lengthPrefixedString(std::string_view s) {
    if (s.size() > 0x7FFFFFFF) throw NrbfError("string longer than the format allows");
    auto n = static_cast<std::uint32_t>(s.size());
    // The length goes out in groups of seven bits, lowest first, with the high bit set while more
    // follow: 300 becomes AC 02. The test comes after the body so that an empty string still gets
    // its single zero length byte.
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        u8(n ? b | 0x80 : b);
    } while (n);
    out_->insert(out_->end(), s.begin(), s.end());
}

void NrbfWriter::primitive(const Primitive& p) {
    switch (p.type) {
        case PrimitiveType::Char: {
            // A Char is stored as UTF-8 without a length, since the lead byte tells how many bytes
            // follow. For example 0x20AC takes the three-byte branch and becomes E2 82 AC.
            auto cp = static_cast<std::uint32_t>(p.bits);
            if (cp < 0x80) {
                u8(static_cast<std::uint8_t>(cp));
            } else if (cp < 0x800) {
                u8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
                u8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                u8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
                u8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                u8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            } else {
                u8(static_cast<std::uint8_t>(0xF0 | ((cp >> 18) & 0x07)));
                u8(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
                u8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                u8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            }
            break;
        }
        case PrimitiveType::Decimal:
            lengthPrefixedString(graph_->decimalText(p));
            break;
        default:
            uintN(p.bits, PrimitiveSize(p.type));
            break;
    }
}

// The first use of a name emits a library record on the spot, and later uses just return the id. A
// name must therefore be registered before the record that mentions it is begun, or the library
// record would land inside that record.
std::int32_t NrbfWriter::libraryId(const std::string& name) {
    for (const auto& [n, id] : libraries_)
        if (n == name) return id;
    std::int32_t id = nextId_++;
    libraries_.emplace_back(name, id);
    u8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    i32(id);
    lengthPrefixedString(name);
    return id;
}

void NrbfWriter::memberTypeInfo(const MemberType& t) {
    switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            u8(static_cast<std::uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            lengthPrefixedString(t.className);
            break;
        case BinaryType::Class:
            lengthPrefixedString(t.className);
            i32(libraryId(t.library));  // written before the record, see writeClass
            break;
        default:
            break;
    }
}

std::size_t NrbfWriter::indexOf(const ObjectRef& ref) const {
    auto index = graph_->indexOf(ref.id);
    if (!index)
        throw NrbfError("reference to object " + std::to_string(ref.id) +
                        ", which the graph lacks");
    return *index;
}

// Zero marks a node without an id, which works because the counter starts at 1. The id is fixed at
// first mention, so a reference written ahead of its object matches the record that comes later.
// Value types get the negated number.
std::int32_t NrbfWriter::idOf(std::size_t node) {
    if (ids_[node] == 0) {
        std::int32_t id = nextId_++;
        ids_[node] = IsValueType(*graph_, graph_->nodes()[node].object) ? -id : id;
    }
    return ids_[node];
}

std::vector<std::uint8_t> NrbfWriter::write(const Graph& graph) {
    std::vector<std::uint8_t> out;
    write(graph, out);
    return out;
}

void NrbfWriter::write(const Graph& graph, std::vector<std::uint8_t>& out) {
    // Everything is reset here, so a writer can be reused even after a call that threw halfway and
    // left the depth counter raised.
    graph_ = &graph;
    out_ = &out;
    nextId_ = 1;
    ids_.assign(graph.nodes().size(), 0);
    written_.assign(graph.nodes().size(), 0);
    metadata_.assign(graph.layoutCount(), 0);
    libraries_.clear();
    queue_.clear();
    inlineDepth_ = 0;

    // Looked up before the first byte is appended, so a missing root leaves the output untouched.
    const std::size_t root = indexOf(ObjectRef{graph.root()});
    u8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    i32(idOf(root));
    i32(-1);
    i32(1);
    i32(0);
    // Marked before its members are written, so that a cycle leading back to the root becomes a
    // reference.
    written_[root] = 1;
    queue_.push_back(root);
    // Goes by index because writeObject appends to the queue while the loop runs, which could
    // invalidate iterators.
    for (std::size_t next = 0; next < queue_.size(); ++next)
        writeObject(queue_[next]);
    u8(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

void NrbfWriter::writeObject(std::size_t node) {
    const std::int32_t id = idOf(node);
    const Object& object = graph_->nodes()[node].object;
    if (const auto* s = std::get_if<StringObject>(&object)) {
        u8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        i32(id);
        lengthPrefixedString(s->value);
    } else if (const auto* c = std::get_if<ClassObject>(&object)) {
        writeClass(id, *c);
    } else {
        writeArray(id, std::get<ArrayObject>(object));
    }
}

void NrbfWriter::writeClass(std::int32_t id, const ClassObject& object) {
    const ClassLayout& layout = graph_->layout(object.layout);
    // Checked before the record begins; the loops below index names and types by member position
    // and rely on equal sizes.
    if (object.members.size() != layout.memberNames.size() ||
        (layout.hasTypes && layout.memberTypes.size() != layout.memberNames.size()))
        throw NrbfError("object of " + layout.name + " does not match its member list");
    // Holds the id of the first object written with this layout, or 0 if there is none yet. Later
    // objects name that id instead of repeating the member names and types.
    std::int32_t& metadata = metadata_[object.layout];
    if (metadata != 0) {
        u8(static_cast<std::uint8_t>(RecordType::ClassWithId));
        i32(id);
        i32(metadata);
    } else {
        // Libraries first: a record may only name libraries defined before it.
        std::int32_t library = layout.system ? 0 : libraryId(layout.library);
        for (const MemberType& t : layout.memberTypes)
            if (t.binary == BinaryType::Class) libraryId(t.library);
        RecordType type = layout.system
                              ? (layout.hasTypes ? RecordType::SystemClassWithMembersAndTypes
                                                 : RecordType::SystemClassWithMembers)
                              : (layout.hasTypes ? RecordType::ClassWithMembersAndTypes
                                                 : RecordType::ClassWithMembers);
        u8(static_cast<std::uint8_t>(type));
        i32(id);
        lengthPrefixedString(layout.name);
        i32(static_cast<std::int32_t>(layout.memberNames.size()));
        for (const std::string& name : layout.memberNames)
            lengthPrefixedString(name);
        if (layout.hasTypes) {
            // The kinds of all members come first, then the extra details in a second pass. An
            // Int32 member followed by a String member gives 0, 1 and then a single 8, as String
            // has no details.
            for (const MemberType& t : layout.memberTypes)
                u8(static_cast<std::uint8_t>(t.binary));
            for (const MemberType& t : layout.memberTypes)
                memberTypeInfo(t);
        }
        if (!layout.system) i32(library);
        // Set before the members are written, so a nested object of the same layout can already
        // use the short form.
        metadata = id;
    }
    for (std::size_t i = 0; i < object.members.size(); ++i) {
        const Value& v = object.members[i];
        // Members declared primitive are written as bare bytes, with no record type or type code,
        // so the value must match the declaration exactly or a reader would lose its place.
        if (layout.hasTypes && layout.memberTypes[i].binary == BinaryType::Primitive) {
            const auto* p = std::get_if<Primitive>(&v);
            if (!p || p->type != layout.memberTypes[i].primitive)
                throw NrbfError(layout.name + "." + layout.memberNames[i] +
                                " holds a value of another type than declared");
            primitive(*p);
        } else {
            writeValue(v);
        }
    }
}

void NrbfWriter::writeValue(const Value& value) {
    if (std::holds_alternative<Null>(value)) {
        u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (const auto* p = std::get_if<Primitive>(&value)) {
        u8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        u8(static_cast<std::uint8_t>(p->type));
        primitive(*p);
    } else {
        const std::size_t node = indexOf(std::get<ObjectRef>(value));
        const Object& object = graph_->nodes()[node].object;
        const bool inlined = std::holds_alternative<StringObject>(object) ||
                             (IsValueType(*graph_, object) && inlineDepth_ < MaxInlineDepth);
        // The mark means written or already queued, so a node gets one full record however often
        // it is referenced. Value types at the depth limit fall back to a reference and are later
        // written from the queue, which bounds the recursion.
        if (written_[node] || !inlined) {
            u8(static_cast<std::uint8_t>(RecordType::MemberReference));
            i32(idOf(node));
            if (!written_[node]) {
                written_[node] = 1;
                queue_.push_back(node);
            }
        } else {
            // Set before descending, so an object that reaches itself through its members is
            // referenced rather than nested without end.
            written_[node] = 1;
            ++inlineDepth_;
            writeObject(node);
            --inlineDepth_;
        }
    }
}

void NrbfWriter::writeArray(std::int32_t id, const ArrayObject& array) {
    // The element count must equal the product of the lengths: 2 by 3 needs 6 elements, and a zero
    // length needs none. An array without dimensions would give a product of 1, hence the separate
    // test for empty lengths.
    std::size_t total = std::accumulate(array.lengths.begin(), array.lengths.end(), std::size_t{1},
                                        [](std::size_t a, std::int32_t b) {
                                            if (b < 0) throw NrbfError("negative array length");
                                            return a * static_cast<std::size_t>(b);
                                        });
    if (array.lengths.empty() || total != array.elements.size())
        throw NrbfError("array lengths do not match its elements");
    const BinaryType element = array.element.binary;
    const bool single = array.lengths.size() == 1;
    // One-dimensional arrays of these three kinds have compact records with no rank or element
    // type details. Other element kinds, and arrays of higher rank, take the general form.
    if (single && (element == BinaryType::Primitive || element == BinaryType::String ||
                   element == BinaryType::Object)) {
        RecordType type = element == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                          : element == BinaryType::String  ? RecordType::ArraySingleString
                                                           : RecordType::ArraySingleObject;
        u8(static_cast<std::uint8_t>(type));
        i32(id);
        i32(array.lengths[0]);
        if (element == BinaryType::Primitive)
            u8(static_cast<std::uint8_t>(array.element.primitive));
    } else {
        // Defined ahead of the record, so that memberTypeInfo below finds the id and emits no
        // library record in the middle.
        if (element == BinaryType::Class) libraryId(array.element.library);
        u8(static_cast<std::uint8_t>(RecordType::BinaryArray));
        i32(id);
        u8(static_cast<std::uint8_t>(single ? BinaryArrayType::Single
                                            : BinaryArrayType::Rectangular));
        i32(static_cast<std::int32_t>(array.lengths.size()));
        for (std::int32_t length : array.lengths)
            i32(length);
        u8(static_cast<std::uint8_t>(element));
        memberTypeInfo(array.element);
    }
    writeElements(array);
}

void NrbfWriter::writeElements(const ArrayObject& array) {
    if (array.element.binary == BinaryType::Primitive) {
        for (const Value& v : array.elements) {
            const auto* p = std::get_if<Primitive>(&v);
            if (!p || p->type != array.element.primitive)
                throw NrbfError("array element of another type than declared");
            primitive(*p);
        }
        return;
    }
    const auto& e = array.elements;
    for (std::size_t i = 0; i < e.size();) {
        if (!std::holds_alternative<Null>(e[i])) {
            writeValue(e[i++]);
            continue;
        }
        // Consecutive nulls are merged into the shortest record that can hold the count: one byte
        // for a single null, two for runs of 2 to 255, five from 256 up. Class members are not
        // merged this way; writeClass passes them on one at a time.
        std::size_t run = 1;
        while (i + run < e.size() && std::holds_alternative<Null>(e[i + run]))
            ++run;
        if (run == 1) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (run < 256) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            u8(static_cast<std::uint8_t>(run));
        } else {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            i32(static_cast<std::int32_t>(run));
        }
        i += run;
    }
}

}  // namespace hw::nrbf

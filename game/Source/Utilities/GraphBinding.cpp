/*
 * Converts records to and from the object-graph format, driven by the field lists in RecordFields,
 * which set the names, order and types for both directions. Writing has two routes, one that
 * builds a graph in memory and one that puts the bytes out directly; a change to the stored form
 * has to be made in both. Reading walks a parsed graph from its root, binds members to fields by
 * name and throws at the first value that does not fit, giving its path. The templates are
 * instantiated at the end for the supported record types.
 */
#include "game/Source/Utilities/GraphBinding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/serialization/NrbfError.h"
#include "game/Source/Utilities/DataSerializer.h"
#include "game/Source/Utilities/RecordFields.h"

namespace haulway {

namespace nrbf = hw::nrbf;

namespace {

// Element exists only for vectors, so a field type without a stored form stops the build where the
// last branches below name it.
template <class M>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

// Builds the graph of one record, one class layout per record type.
class Encoder {
  public:
    nrbf::Graph graph;

    // Adds the record's objects to the graph and returns the record's id. Children go in before
    // their parent, because the parent's members hold the children's ids.
    template <class T>
    std::int32_t record(const T& value) {
        std::vector<nrbf::Value> members;
        members.reserve(std::tuple_size_v<decltype(RecordFields<T>::fields)>);
        // A comma fold runs left to right, so the values come out in field order, the same order
        // in which buildLayout lists the names.
        std::apply([&](const auto&... f) { (members.push_back(encode(value.*(f.member))), ...); },
                   RecordFields<T>::fields);
        return graph.add(nrbf::ClassObject{layout<T>(), std::move(members)});
    }

  private:
    // Pairs the address of a type's typeName with its layout index in this graph. The address
    // serves as the type's identity, so no text is compared.
    std::vector<std::pair<const void*, std::uint32_t>> layouts_;

    static std::string library() { return std::string(GraphBinding::Library); }

    template <class M>
    static nrbf::MemberType typeOf() {
        using nrbf::BinaryType;
        using nrbf::MemberType;
        using nrbf::PrimitiveType;
        if constexpr (std::is_same_v<M, bool>)
            return MemberType::Of(PrimitiveType::Boolean);
        else if constexpr (std::is_same_v<M, int>)
            return MemberType::Of(PrimitiveType::Int32);
        else if constexpr (std::is_same_v<M, float>)
            return MemberType::Of(PrimitiveType::Single);
        else if constexpr (std::is_same_v<M, std::string>)
            return MemberType::Of(BinaryType::String);
        else if constexpr (std::is_same_v<M, std::vector<float>>)
            return MemberType::ArrayOf(PrimitiveType::Single);
        else if constexpr (std::is_same_v<M, std::vector<std::string>>)
            return MemberType::Of(BinaryType::StringArray);
        else if constexpr (StoredEnum<M>)
            return MemberType::UserClass(std::string(EnumFields<M>::typeName), library());
        else if constexpr (Record<M>)
            return MemberType::UserClass(std::string(RecordFields<M>::typeName), library());
        else {
            // Whatever is left has to be a vector of records; a vector of int, for instance, stops
            // the build here.
            static_assert(Record<typename IsVector<M>::Element>,
                          "no stored form for this field type");
            return MemberType::UserClass(
                std::string(RecordFields<typename IsVector<M>::Element>::typeName) + "[]",
                library());
        }
    }

    template <class Tag>
    std::optional<std::uint32_t> cached() const {
        for (const auto& [key, index] : layouts_)
            if (key == &Tag::typeName) return index;
        return std::nullopt;
    }

    // The layouts are the same for every graph: built once, shared.
    template <class T>
    std::uint32_t layout() {
        if (auto index = cached<RecordFields<T>>()) return *index;
        static const auto shared = std::make_shared<const nrbf::ClassLayout>(buildLayout<T>());
        // The index belongs to this graph alone, so it is remembered per Encoder, while the layout
        // behind it is shared.
        std::uint32_t index = graph.addLayout(shared);
        layouts_.emplace_back(&RecordFields<T>::typeName, index);
        return index;
    }

    template <class T>
    static nrbf::ClassLayout buildLayout() {
        nrbf::ClassLayout l;
        l.name = std::string(RecordFields<T>::typeName);
        l.library = library();
        // Both folds run over the same field list, which keeps memberNames and memberTypes
        // parallel. The reference that member access adds to the type is stripped, or typeOf would
        // match none of its cases.
        std::apply(
            [&](const auto&... f) {
                (l.memberNames.emplace_back(f.name), ...);
                (l.memberTypes.push_back(
                     typeOf<std::remove_cvref_t<decltype(std::declval<T>().*(f.member))>>()),
                 ...);
            },
            RecordFields<T>::fields);
        return l;
    }

    template <class E>
    std::uint32_t enumLayout() {
        if (auto index = cached<EnumFields<E>>()) return *index;
        // An enumeration is stored as a class with one Int32 member. The Decoder looks that member
        // up by this same name, so the two must agree.
        static const auto shared = std::make_shared<const nrbf::ClassLayout>(
            nrbf::ClassLayout{std::string(EnumFields<E>::typeName),
                              library(),
                              false,
                              true,
                              true,
                              {"value__"},
                              {nrbf::MemberType::Of(nrbf::PrimitiveType::Int32)}});
        std::uint32_t index = graph.addLayout(shared);
        layouts_.emplace_back(&EnumFields<E>::typeName, index);
        return index;
    }

    // Booleans and numbers travel inside the value itself. Strings, enumerations, records and
    // arrays become graph objects of their own, and the value only refers to them.
    template <class M>
    nrbf::Value encode(const M& v) {
        if constexpr (std::is_same_v<M, bool>) {
            return nrbf::Primitive::Boolean(v);
        } else if constexpr (std::is_same_v<M, int>) {
            return nrbf::Primitive::Int32(v);
        } else if constexpr (std::is_same_v<M, float>) {
            return nrbf::Primitive::Single(v);
        } else if constexpr (std::is_same_v<M, std::string>) {
            return nrbf::ObjectRef{graph.addString(v)};
        } else if constexpr (StoredEnum<M>) {
            std::vector<nrbf::Value> value{nrbf::Primitive::Int32(static_cast<std::int32_t>(v))};
            return nrbf::ObjectRef{graph.add(nrbf::ClassObject{enumLayout<M>(), std::move(value)})};
        } else if constexpr (Record<M>) {
            return nrbf::ObjectRef{record(v)};
        } else {
            using E = typename IsVector<M>::Element;
            nrbf::ArrayObject array;
            array.lengths = {static_cast<std::int32_t>(v.size())};
            array.elements.reserve(v.size());
            // This describes one element, whereas typeOf describes the whole member: a vector of
            // floats is ArrayOf(Single) there and plain Single here.
            if constexpr (std::is_same_v<E, float>) {
                array.element = nrbf::MemberType::Of(nrbf::PrimitiveType::Single);
            } else if constexpr (std::is_same_v<E, std::string>) {
                array.element = nrbf::MemberType::Of(nrbf::BinaryType::String);
            } else {
                array.element =
                    nrbf::MemberType::UserClass(std::string(RecordFields<E>::typeName), library());
            }
            // The array is filled outside the graph and added last, because encoding an element
            // may itself add objects.
            for (const E& e : v)
                array.elements.push_back(encode(e));
            return nrbf::ObjectRef{graph.add(std::move(array))};
        }
    }
};

// Writes a record straight to the bytes NrbfWriter gives for ToGraph's graph of it,
// without building the graph: the same records in the same order (the root, then every
// referenced record and array in first-reference order), the same ids, each record type's
// metadata once and ClassWithId after, strings and enumerations inline.
class Emitter {
  public:
    // Writing starts after the bytes already in `out`, which are kept. The buffer is held by
    // reference and must outlive the Emitter.
    explicit Emitter(std::vector<std::uint8_t>& out) : out_(out), end_(out.size()) {}

    // Call this once per Emitter, since the queue, the ids and the metadata are not reset. The
    // value must stay unchanged until it returns, because the queue holds pointers into it.
    template <class T>
    void root(const T& value) {
        const std::int32_t id = nextId_++;
        u8(nrbf::RecordType::SerializedStreamHeader);
        i32(id);
        i32(-1);
        i32(1);
        i32(0);
        // Objects come out breadth first. If the root refers to records A and B, and A to C, the
        // order is root, A, B, C; with no strings or enumerations among them the ids are 1, 3, 4
        // and 5, as the library takes 2.
        enqueue(value, id);
        // Writing an entry may queue more; entries are small and copied out first.
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            // A reference would dangle as soon as a push reallocated the queue.
            const Pending p = queue_[next];
            (this->*p.write)(p.object, p.id);
        }
        u8(nrbf::RecordType::MessageEnd);
        // Until this cut the buffer may end in spare bytes, so after a throw its contents are not
        // usable.
        out_.resize(end_);
    }

  private:
    // An object waiting to be written, with its type erased. The pointer owns nothing, and `write`
    // is the instantiation that knows the real type.
    struct Pending {
        const void* object;
        void (Emitter::*write)(const void*, std::int32_t);
        std::int32_t id;
    };

    std::vector<std::uint8_t>& out_;
    std::size_t end_;  // bytes written; out_ may hold spare bytes after them
    // One counter serves objects, strings, enumerations and the library, so no two of them share a
    // number.
    std::int32_t nextId_ = 1;
    // 0 means not yet written, which no real id can be, as they start at 1.
    std::int32_t library_ = 0;
    std::vector<std::pair<const void*, std::int32_t>> metadata_;  // record type -> first id
    std::vector<Pending> queue_;

    void u8(std::uint8_t v) { *room(1) = v; }
    void u8(nrbf::RecordType t) { u8(static_cast<std::uint8_t>(t)); }
    void u8(nrbf::BinaryType t) { u8(static_cast<std::uint8_t>(t)); }
    void u8(nrbf::PrimitiveType t) { u8(static_cast<std::uint8_t>(t)); }
    // The buffer is grown in steps and cut to the bytes written at the end.
    void grow(std::size_t n) { out_.resize(std::max(out_.size() * 2, end_ + n + 2048)); }
    // Claims n bytes and returns where they start. The pointer holds only until the next claim,
    // which may move the buffer.
    std::uint8_t* room(std::size_t n) {
        // The subtraction cannot wrap, since end_ never passes the size. An empty buffer asked for
        // 1 byte grows to 2049, and when that is full the next byte takes it to 4098.
        if (n > out_.size() - end_) [[unlikely]]
            grow(n);
        std::uint8_t* at = out_.data() + end_;
        end_ += n;
        return at;
    }
    void append(const void* data, std::size_t n) { std::memcpy(room(n), data, n); }
    void u32(std::uint32_t v) {
        std::uint8_t* at = room(4);
        // The low byte goes first whatever the host's byte order: 0x01020304 is written as 04 03
        // 02 01.
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void single(float f) { u32(std::bit_cast<std::uint32_t>(f)); }
    void string(std::string_view s) {
        // This limit also keeps the length within 31 bits, so the five prefix bytes below suffice.
        if (s.size() > 0x7FFFFFFF) throw nrbf::NrbfError("string longer than the format allows");
        auto n = static_cast<std::uint32_t>(s.size());
        std::uint8_t prefix[5];
        std::size_t used = 0;
        // The length goes out seven bits at a time, lowest first, with the high bit set while more
        // follow. 300 gives 0xAC 0x02. The test comes last so that an empty string still writes
        // its single 0 byte.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            prefix[used++] = n ? static_cast<std::uint8_t>(b | 0x80) : b;
        } while (n);
        append(prefix, used);
        append(s.data(), s.size());
    }
    static std::int32_t length(std::size_t n) {
        // Counts are written as signed 32-bit numbers, so a longer array is refused before the
        // cast could turn it negative.
        if (n > 0x7FFFFFFF) throw nrbf::NrbfError("array longer than the format allows");
        return static_cast<std::int32_t>(n);
    }

    std::int32_t library() {
        // The first call writes a whole record at the current position, so it must not fall inside
        // another one. Callers therefore fetch the id before they write their own record type.
        if (library_ == 0) {
            library_ = nextId_++;
            u8(nrbf::RecordType::BinaryLibrary);
            i32(library_);
            string(GraphBinding::Library);
        }
        return library_;
    }

    template <class M>
    void enqueue(const M& value, std::int32_t id) {
        // Pairs the address with the dequeued<M> of the same type, which is what makes the cast
        // back from void* valid.
        queue_.push_back({&value, &Emitter::dequeued<M>, id});
    }
    template <class M>
    void dequeued(const void* object, std::int32_t id) {
        writeObject(*static_cast<const M*>(object), id);
    }

    // A member's binary type and, after all of them, its additional type information.
    template <class M>
    static constexpr nrbf::BinaryType binaryOf() {
        using nrbf::BinaryType;
        if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, float>)
            return BinaryType::Primitive;
        else if constexpr (std::is_same_v<M, std::string>)
            return BinaryType::String;
        else if constexpr (std::is_same_v<M, std::vector<float>>)
            return BinaryType::PrimitiveArray;
        else if constexpr (std::is_same_v<M, std::vector<std::string>>)
            return BinaryType::StringArray;
        else
            return BinaryType::Class;
    }
    template <class M>
    static constexpr nrbf::PrimitiveType primitiveOf() {
        // The last branch can take float for granted, because typeInfo asks only about types that
        // binaryOf calls Primitive.
        if constexpr (std::is_same_v<M, bool>)
            return nrbf::PrimitiveType::Boolean;
        else if constexpr (std::is_same_v<M, int>)
            return nrbf::PrimitiveType::Int32;
        else
            return nrbf::PrimitiveType::Single;
    }
    // Strings and vectors of strings match no branch and write nothing, as their binary type says
    // it all. The library() calls here yield just the id, since classHeader has already had the
    // library written.
    template <class M>
    void typeInfo() {
        if constexpr (binaryOf<M>() == nrbf::BinaryType::Primitive) {
            u8(primitiveOf<M>());
        } else if constexpr (std::is_same_v<M, std::vector<float>>) {
            u8(nrbf::PrimitiveType::Single);
        } else if constexpr (StoredEnum<M>) {
            string(EnumFields<M>::typeName);
            i32(library());
        } else if constexpr (Record<M>) {
            string(RecordFields<M>::typeName);
            i32(library());
        } else if constexpr (binaryOf<M>() == nrbf::BinaryType::Class) {
            // An array of records: its type name is the element's with "[]".
            const std::string_view name = RecordFields<typename IsVector<M>::Element>::typeName;
            string(std::string(name) + "[]");
            i32(library());
        }
    }

    // The record header: ClassWithId after the first object of the type.
    template <class Tag, class... M>
    void classHeader(std::int32_t id, std::initializer_list<std::string_view> names) {
        const void* tag = &Tag::typeName;
        // A type seen before is written with the id of its first object in place of its names and
        // types. For an enumeration that id is negative.
        for (const auto& [key, first] : metadata_)
            if (key == tag) {
                u8(nrbf::RecordType::ClassWithId);
                i32(id);
                i32(first);
                return;
            }
        // Fetched before the record type byte, because the first call writes the library record.
        const std::int32_t lib = library();
        u8(nrbf::RecordType::ClassWithMembersAndTypes);
        i32(id);
        string(Tag::typeName);
        i32(static_cast<std::int32_t>(names.size()));
        // All names come first, then all binary types, then all additional type data. `names` and
        // M... must therefore have the same length and order.
        for (std::string_view n : names)
            string(n);
        (u8(binaryOf<M>()), ...);
        (typeInfo<M>(), ...);
        i32(lib);
        metadata_.emplace_back(tag, id);
    }

    // Writes one queued object. Strings and enumerations do not come this way, since member() puts
    // them inline.
    template <class T>
    void writeObject(const T& value, std::int32_t id) {
        if constexpr (Record<T>) {
            // Names, types and values expand from the same field list, so the header and the
            // values after it stay in step.
            std::apply(
                [&](const auto&... f) {
                    classHeader<RecordFields<T>,
                                std::remove_cvref_t<decltype(value.*(f.member))>...>(id,
                                                                                     {f.name...});
                    (member(value.*(f.member)), ...);
                },
                RecordFields<T>::fields);
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
            // The elements follow as bare 4-byte values with no marker of their own.
            u8(nrbf::RecordType::ArraySinglePrimitive);
            i32(id);
            i32(length(value.size()));
            u8(nrbf::PrimitiveType::Single);
            for (float f : value)
                single(f);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            u8(nrbf::RecordType::ArraySingleString);
            i32(id);
            i32(length(value.size()));
            for (const std::string& s : value)
                member(s);
        } else {
            using E = typename IsVector<T>::Element;
            static_assert(Record<E>, "no stored form for this field type");
            // Taken first for the same reason as in classHeader: it must not split the array's
            // record.
            const std::int32_t lib = library();
            u8(nrbf::RecordType::BinaryArray);
            i32(id);
            u8(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
            i32(1);
            i32(length(value.size()));
            u8(nrbf::BinaryType::Class);
            // The element's plain name goes here, without the "[]" that the member's type name
            // carries.
            string(RecordFields<E>::typeName);
            i32(lib);
            // Each element is written as a reference, and its record joins the end of the queue.
            for (const E& e : value)
                member(e);
        }
    }

    // One member or element value.
    template <class M>
    void member(const M& v) {
        if constexpr (std::is_same_v<M, bool>) {
            u8(v ? 1 : 0);
        } else if constexpr (std::is_same_v<M, int>) {
            i32(v);
        } else if constexpr (std::is_same_v<M, float>) {
            single(v);
        } else if constexpr (std::is_same_v<M, std::string>) {
            // Each string gets a new id, even when the same text was written before.
            u8(nrbf::RecordType::BinaryObjectString);
            i32(nextId_++);
            string(v);
        } else if constexpr (StoredEnum<M>) {
            // A value type, boxed inline under a negative id.
            const std::int32_t id = -(nextId_++);
            // The counter still advances: with nextId_ at 7 the value gets -7 and the next object
            // 8.
            classHeader<EnumFields<M>, int>(id, {"value__"});
            i32(static_cast<std::int32_t>(v));
        } else {
            // The id is given out now and the object written later, so the reference points
            // forward in the stream.
            const std::int32_t id = nextId_++;
            u8(nrbf::RecordType::MemberReference);
            i32(id);
            enqueue(v, id);
        }
    }
};

// Where a value sits below the root, spelled out only for an error message.
struct Path {
    // The steps form a chain through the stack frames of the decoding calls, so each parent
    // outlives its children and no text is built while values are good.
    const Path* parent = nullptr;
    std::string_view name;  // a member name, or empty for an array element
    std::size_t index = 0;

    std::string str() const {
        // Root X, member items, element 2 and member name come out as "X.items[2].name".
        std::string s = parent ? parent->str() : std::string();
        if (!name.empty()) return s + (parent ? "." : "") + std::string(name);
        return s + "[" + std::to_string(index) + "]";
    }
};

// Copies a graph into records, checking every value on the way.
class Decoder {
  public:
    explicit Decoder(const nrbf::CompactGraph& graph) : graph_(graph) {
        // The vector is sized only when the fixed array is too small; matchOf takes a vector that
        // is not empty as the sign to use it. The graph is held by reference and must outlive the
        // Decoder.
        if (graph.layoutCount() > fewMatches_.size()) moreMatches_.resize(graph.layoutCount());
    }

    template <class T>
    void record(const nrbf::Value& value, T& out, const Path& path) {
        const auto* ref = std::get_if<nrbf::ObjectRef>(&value);
        // Null gets its own message, since a record, unlike a string or an array, has no empty
        // form to fall back on.
        if (!ref)
            fail(path, std::holds_alternative<nrbf::Null>(value) ? "is null" : "is not a record");
        const Object* object = graph_.findClass(ref->id);
        if (!object) fail(path, "is not a record");
        // A copy: the members below may work out the same layout for another type.
        const Match match = matchOf<RecordFields<T>>(object->info);
        if (!match.sameType) {
            const std::string_view name = graph_.layout(object->info).name;
            fail(path,
                 "is a " + std::string(name) + ", not a " + std::string(RecordFields<T>::typeName));
        }
        const std::span<const nrbf::Value> members = graph_.values(*object);
        // Counts along with the fold, left to right, in the order in which matchOf filled the
        // indexes.
        std::size_t field = 0;
        std::apply(
            [&](const auto&... f) {
                (decodeMember(members, match.index[field++], f.name, out.*(f.member), path), ...);
            },
            RecordFields<T>::fields);
    }

  private:
    using Object = nrbf::CompactGraph::Object;
    // A record with more fields fails the static_assert in matchOf; raise this to allow it.
    static constexpr std::size_t MaxFields = 16;
    // The largest index there is, so the one test against members.size() catches an absent member
    // as well.
    static constexpr std::uint32_t Missing = ~std::uint32_t{0};
    // What a class layout means for one record type, worked out once per layout: whether
    // its class is the record's, and which member holds each of the record's fields.
    struct Match {
        const void* tag = nullptr;  // the record type it was worked out for
        bool sameType = false;
        std::array<std::uint32_t, MaxFields> index{};
    };

    const nrbf::CompactGraph& graph_;
    // Shared by the whole read and charged for each array element and string byte copied. Many
    // references to one large array are charged each time, which bounds the result even when the
    // graph is small.
    std::size_t budget_ = GraphBinding::CopyBudget;
    // One per layout: a save has seven, kept here without allocating.
    std::array<Match, 8> fewMatches_{};
    std::vector<Match> moreMatches_;

    // Tag is RecordFields<T>, or EnumFields<E> for a boxed enumeration ("value__").
    template <class Tag>
    const Match& matchOf(std::uint32_t layoutIndex) {
        Match& m = moreMatches_.empty() ? fewMatches_[layoutIndex] : moreMatches_[layoutIndex];
        // Hits when this layout was last matched for the same type, as with the elements of a
        // list. Another type overwrites the slot, so a returned reference lasts only until the
        // next call for this layout.
        if (m.tag == &Tag::typeName) return m;
        m.tag = &Tag::typeName;
        // An absent name is recorded and not reported here, because only the caller knows the path
        // for the message.
        auto indexOf = [&](std::string_view name, std::size_t expected) {
            auto i = graph_.memberIndex(layoutIndex, name, expected);
            return i ? static_cast<std::uint32_t>(*i) : Missing;
        };
        // Only the tag of a record has a field list, so this tells records from enumerations at
        // compile time.
        if constexpr (requires { Tag::fields; }) {
            static_assert(std::tuple_size_v<decltype(Tag::fields)> <= MaxFields);
            constexpr std::string_view simple = SimpleTypeName(Tag::typeName);
            // Just what SimpleTypeName keeps of the two names has to agree; the library is not
            // compared.
            m.sameType = SimpleTypeName(graph_.layout(layoutIndex).name) == simple;
            std::size_t field = 0;
            std::apply(
                [&](const auto&... f) {
                    ((m.index[field] = indexOf(f.name, field), ++field), ...);
                },
                Tag::fields);
        } else {
            m.sameType = true;  // any boxed integer serves
            m.index[0] = indexOf("value__", 0);
        }
        return m;
    }

    [[noreturn]] static void fail(const Path& path, const std::string& what) {
        throw SerializationError(path.str() + " " + what);
    }

    void spend(std::size_t n, const Path& path) {
        // Comparing before subtracting keeps the unsigned budget from wrapping: with 4 left, a
        // charge of 5 fails.
        if (n > budget_) fail(path, "expands beyond the copy budget");
        budget_ -= n;
    }

    template <class M>
    void decodeMember(std::span<const nrbf::Value> members, std::uint32_t index,
                      std::string_view name, M& out, const Path& path) {
        Path memberPath{&path, name};
        if (index >= members.size()) fail(memberPath, "is missing");
        decode(members[index], out, memberPath);
    }

    static const nrbf::Primitive& primitive(const nrbf::Value& v, const Path& path) {
        const auto* p = std::get_if<nrbf::Primitive>(&v);
        // A null ends here too, so a number or a boolean has no default to fall back on.
        if (!p) fail(path, "is not a primitive value");
        return *p;
    }

    // Returns the full 64-bit value and leaves the range check to the caller, who knows the target
    // type.
    std::int64_t integer(const nrbf::Value& v, const Path& path) const {
        auto i = primitive(v, path).integer();
        if (!i) fail(path, "is not an integer");
        return *i;
    }

    std::span<const nrbf::Value> array(const nrbf::Value& v, const Path& path) {
        const auto* ref = std::get_if<nrbf::ObjectRef>(&v);
        const Object* a = ref ? graph_.findArray(ref->id) : nullptr;
        // One message covers both a value that is no reference and a reference to something else.
        if (!a) fail(path, "is not an array");
        if (graph_.array(*a).rank != 1) fail(path, "is not a one-dimensional array");
        const std::span<const nrbf::Value> elements = graph_.values(*a);
        // Charged before the caller resizes its vector, so an excessive count is refused ahead of
        // the allocation.
        spend(elements.size(), path);
        return elements;
    }

    template <class M>
    void decode(const nrbf::Value& v, M& out, const Path& path) {
        if constexpr (std::is_same_v<M, bool>) {
            const nrbf::Primitive& p = primitive(v, path);
            // A stored integer is not taken for a boolean, even when it is 0 or 1.
            if (p.type != nrbf::PrimitiveType::Boolean) fail(path, "is not a boolean");
            out = p.bits != 0;
        } else if constexpr (std::is_same_v<M, int>) {
            std::int64_t i = integer(v, path);
            // 2147483648 is refused here; the cast alone would change its value.
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                fail(path, "does not fit in a 32-bit integer");
            out = static_cast<int>(i);
        } else if constexpr (std::is_same_v<M, float>) {
            auto f = primitive(v, path).single();
            if (!f) fail(path, "is not a floating-point number");
            out = *f;
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (std::holds_alternative<nrbf::Null>(v)) {
                out.clear();  // a null string reads as empty
                return;
            }
            const auto* ref = std::get_if<nrbf::ObjectRef>(&v);
            const Object* s = ref ? graph_.findString(ref->id) : nullptr;
            if (!s) fail(path, "is not a string");
            const std::string_view text = graph_.text(*s);
            // Charged by length before the text is copied.
            spend(text.size(), path);
            out.assign(text);
        } else if constexpr (StoredEnum<M>) {
            // An enumeration arrives boxed, as a record with the one member "value__".
            std::int64_t i = 0;
            // Both forms are accepted: the boxed record and a bare integer.
            if (const auto* ref = std::get_if<nrbf::ObjectRef>(&v)) {
                const Object* box = graph_.findClass(ref->id);
                if (!box) fail(path, "is not an enumeration value");
                // The index is read out at once, so the match needs no copy here, unlike in
                // record().
                const std::uint32_t index = matchOf<EnumFields<M>>(box->info).index[0];
                const std::span<const nrbf::Value> members = graph_.values(*box);
                if (index >= members.size()) fail(path, "is not an enumeration value");
                i = integer(members[index], path);
            } else {
                i = integer(v, path);
            }
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                fail(path, "does not fit in a 32-bit integer");
            // The number is kept as it is, even when no enumerator has that value.
            out = static_cast<M>(static_cast<int>(i));
        } else if constexpr (Record<M>) {
            // The recursion follows the nesting of the C++ types, not the links of the graph.
            record(v, out, path);
        } else {
            static_assert(IsVector<M>::value, "no stored form for this field type");
            if (std::holds_alternative<nrbf::Null>(v)) {
                out.clear();  // a null array reads as empty; the caller checks lengths
                return;
            }
            const std::span<const nrbf::Value> elements = array(v, path);
            // Elements already there (a record's defaults) are reused, not rebuilt.
            out.resize(elements.size());
            // The temporary Path lives until the decode call ends, which is as long as anything
            // below points to it.
            for (std::size_t i = 0; i < elements.size(); ++i)
                decode(elements[i], out[i], Path{&path, {}, i});
        }
    }
};

}  // namespace

template <class T>
nrbf::Graph GraphBinding::ToGraph(const T& value) {
    Encoder encoder;
    encoder.graph.reserve(64);
    // The root can be named only now, as its id is known once the record and its children are in.
    encoder.graph.setRoot(encoder.record(value));
    // A member of a local is not moved on return by itself; without std::move the graph would be
    // copied.
    return std::move(encoder.graph);
}

template <class T>
void GraphBinding::Write(const T& record, std::vector<std::uint8_t>& out) {
    Emitter(out).root(record);
}

template <class T>
T GraphBinding::Read(const nrbf::CompactGraph& graph) {
    // Starts from the record's defaults. Each listed field is then overwritten, or the read throws
    // and nothing is returned.
    T out{};
    Decoder(graph).record(nrbf::Value{nrbf::ObjectRef{graph.root()}}, out,
                          Path{nullptr, SimpleTypeName(RecordFields<T>::typeName)});
    return out;
}

// The template bodies exist only in this source file, so other code can link against just the
// types listed from here on. A new stored record needs its own Write, ToGraph and Read lines.
template void GraphBinding::Write<DataContainer::GameDataObject>(
    const DataContainer::GameDataObject&, std::vector<std::uint8_t>&);
template nrbf::Graph GraphBinding::ToGraph<DataContainer::GameDataObject>(
    const DataContainer::GameDataObject&);
template DataContainer::GameDataObject GraphBinding::Read<DataContainer::GameDataObject>(
    const nrbf::CompactGraph&);
template void GraphBinding::Write<TruckData>(const TruckData&, std::vector<std::uint8_t>&);
template nrbf::Graph GraphBinding::ToGraph<TruckData>(const TruckData&);
template TruckData GraphBinding::Read<TruckData>(const nrbf::CompactGraph&);
template void GraphBinding::Write<TruckData::UpgradesData>(const TruckData::UpgradesData&,
                                                           std::vector<std::uint8_t>&);
template nrbf::Graph GraphBinding::ToGraph<TruckData::UpgradesData>(const TruckData::UpgradesData&);
template TruckData::UpgradesData GraphBinding::Read<TruckData::UpgradesData>(
    const nrbf::CompactGraph&);
template void GraphBinding::Write<TilesSavedData>(const TilesSavedData&,
                                                  std::vector<std::uint8_t>&);
template nrbf::Graph GraphBinding::ToGraph<TilesSavedData>(const TilesSavedData&);
template TilesSavedData GraphBinding::Read<TilesSavedData>(const nrbf::CompactGraph&);
template void GraphBinding::Write<Mission>(const Mission&, std::vector<std::uint8_t>&);
template nrbf::Graph GraphBinding::ToGraph<Mission>(const Mission&);
template Mission GraphBinding::Read<Mission>(const nrbf::CompactGraph&);

}  // namespace haulway

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/CompactGraph.h"
#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/save/RecordFields.h"
#include "game/save/SerializationError.h"

namespace haulway {

// Maps the save-file records (those with RecordFields) to and from the object graph
// of the binary format. Writing gives each record class its type name in the library
// below; reading matches classes by their last name part under any library, namespace
// or enclosing class, members by name in any order (also as C# auto-property backing
// fields), and ignores members it does not know. A missing member, a value of another
// type, a null record or array element, a record of another class or an array of
// more than one dimension raises SerializationError naming the path of the value.
// The record types nest in a fixed order, so the mapping cannot loop on a cyclic graph.
// It works on any record whose RecordFields are declared where it is used.
class GraphBinding {
  public:
    static constexpr std::string_view Library =
        "Haulway, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // Strings and array elements the mapping may copy out of one graph: a few
    // references can stand for many copies of one large string.
    static constexpr std::size_t CopyBudget = std::size_t{1} << 24;

    // Appends the record's stream to `out`: NrbfWriter's bytes for ToGraph's graph.
    template <class T>
    static void Write(const T& record, std::vector<std::uint8_t>& out);
    template <class T>
    static hw::nrbf::Graph ToGraph(const T& record);
    // The record at the graph's root.
    template <class T>
    static T Read(const hw::nrbf::CompactGraph& graph);
};

// The mapping's parts, used only by the operations below.
namespace graph_binding {

namespace nrbf = hw::nrbf;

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

    template <class T>
    std::int32_t record(const T& value) {
        std::vector<nrbf::Value> members;
        members.reserve(std::tuple_size_v<decltype(RecordFields<T>::fields)>);
        std::apply([&](const auto&... f) { (members.push_back(encode(value.*(f.member))), ...); },
                   RecordFields<T>::fields);
        return graph.add(nrbf::ClassObject{layout<T>(), std::move(members)});
    }

  private:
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
        std::uint32_t index = graph.addLayout(shared);
        layouts_.emplace_back(&RecordFields<T>::typeName, index);
        return index;
    }

    template <class T>
    static nrbf::ClassLayout buildLayout() {
        nrbf::ClassLayout l;
        l.name = std::string(RecordFields<T>::typeName);
        l.library = library();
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
            if constexpr (std::is_same_v<E, float>) {
                array.element = nrbf::MemberType::Of(nrbf::PrimitiveType::Single);
            } else if constexpr (std::is_same_v<E, std::string>) {
                array.element = nrbf::MemberType::Of(nrbf::BinaryType::String);
            } else {
                array.element =
                    nrbf::MemberType::UserClass(std::string(RecordFields<E>::typeName), library());
            }
            for (const E& e : v)
                array.elements.push_back(encode(e));
            return nrbf::ObjectRef{graph.add(std::move(array))};
        }
    }
};

// Where a value sits below the root, spelled out only for an error message.
struct Path {
    const Path* parent = nullptr;
    std::string_view name;  // a member name, or empty for an array element
    std::size_t index = 0;

    std::string str() const {
        std::string s = parent ? parent->str() : std::string();
        if (!name.empty()) return s + (parent ? "." : "") + std::string(name);
        return s + "[" + std::to_string(index) + "]";
    }
};

// Copies a graph into records, checking every value on the way.
class Decoder {
  public:
    explicit Decoder(const nrbf::CompactGraph& graph) : graph_(graph) {
        if (graph.layoutCount() > fewMatches_.size()) moreMatches_.resize(graph.layoutCount());
    }

    template <class T>
    void record(const nrbf::Value& value, T& out, const Path& path) {
        const auto* ref = std::get_if<nrbf::ObjectRef>(&value);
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
        std::size_t field = 0;
        std::apply(
            [&](const auto&... f) {
                (decodeMember(members, match.index[field++], f.name, out.*(f.member), path), ...);
            },
            RecordFields<T>::fields);
    }

  private:
    using Object = nrbf::CompactGraph::Object;
    static constexpr std::size_t MaxFields = 16;
    static constexpr std::uint32_t Missing = ~std::uint32_t{0};
    // What a class layout means for one record type, worked out once per layout: whether
    // its class is the record's, and which member holds each of the record's fields.
    struct Match {
        const void* tag = nullptr;  // the record type it was worked out for
        bool sameType = false;
        std::array<std::uint32_t, MaxFields> index{};
    };

    const nrbf::CompactGraph& graph_;
    std::size_t budget_ = GraphBinding::CopyBudget;
    // One per layout: a save has seven, kept here without allocating.
    std::array<Match, 8> fewMatches_{};
    std::vector<Match> moreMatches_;

    // Tag is RecordFields<T>, or EnumFields<E> for a boxed enumeration ("value__").
    template <class Tag>
    const Match& matchOf(std::uint32_t layoutIndex) {
        Match& m = moreMatches_.empty() ? fewMatches_[layoutIndex] : moreMatches_[layoutIndex];
        if (m.tag == &Tag::typeName) return m;
        m.tag = &Tag::typeName;
        auto indexOf = [&](std::string_view name, std::size_t expected) {
            auto i = graph_.memberIndex(layoutIndex, name, expected);
            return i ? static_cast<std::uint32_t>(*i) : Missing;
        };
        if constexpr (requires { Tag::fields; }) {
            static_assert(std::tuple_size_v<decltype(Tag::fields)> <= MaxFields);
            constexpr std::string_view simple = SimpleTypeName(Tag::typeName);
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
        if (!p) fail(path, "is not a primitive value");
        return *p;
    }

    std::int64_t integer(const nrbf::Value& v, const Path& path) const {
        auto i = primitive(v, path).integer();
        if (!i) fail(path, "is not an integer");
        return *i;
    }

    std::span<const nrbf::Value> array(const nrbf::Value& v, const Path& path) {
        const auto* ref = std::get_if<nrbf::ObjectRef>(&v);
        const Object* a = ref ? graph_.findArray(ref->id) : nullptr;
        if (!a) fail(path, "is not an array");
        if (graph_.array(*a).rank != 1) fail(path, "is not a one-dimensional array");
        const std::span<const nrbf::Value> elements = graph_.values(*a);
        spend(elements.size(), path);
        return elements;
    }

    template <class M>
    void decode(const nrbf::Value& v, M& out, const Path& path) {
        if constexpr (std::is_same_v<M, bool>) {
            const nrbf::Primitive& p = primitive(v, path);
            if (p.type != nrbf::PrimitiveType::Boolean) fail(path, "is not a boolean");
            out = p.bits != 0;
        } else if constexpr (std::is_same_v<M, int>) {
            std::int64_t i = integer(v, path);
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
            spend(text.size(), path);
            out.assign(text);
        } else if constexpr (StoredEnum<M>) {
            // An enumeration arrives boxed, as a record with the one member "value__".
            std::int64_t i = 0;
            if (const auto* ref = std::get_if<nrbf::ObjectRef>(&v)) {
                const Object* box = graph_.findClass(ref->id);
                if (!box) fail(path, "is not an enumeration value");
                const std::uint32_t index = matchOf<EnumFields<M>>(box->info).index[0];
                const std::span<const nrbf::Value> members = graph_.values(*box);
                if (index >= members.size()) fail(path, "is not an enumeration value");
                i = integer(members[index], path);
            } else {
                i = integer(v, path);
            }
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                fail(path, "does not fit in a 32-bit integer");
            out = static_cast<M>(static_cast<int>(i));
        } else if constexpr (Record<M>) {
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
            for (std::size_t i = 0; i < elements.size(); ++i)
                decode(elements[i], out[i], Path{&path, {}, i});
        }
    }
};

}  // namespace graph_binding

template <class T>
hw::nrbf::Graph GraphBinding::ToGraph(const T& value) {
    graph_binding::Encoder encoder;
    encoder.graph.reserve(64);
    encoder.graph.setRoot(encoder.record(value));
    return std::move(encoder.graph);
}

template <class T>
void GraphBinding::Write(const T& record, std::vector<std::uint8_t>& out) {
    hw::nrbf::NrbfWriter().write(ToGraph(record), out);
}

template <class T>
T GraphBinding::Read(const hw::nrbf::CompactGraph& graph) {
    T out{};
    graph_binding::Decoder(graph).record(
        hw::nrbf::Value{hw::nrbf::ObjectRef{graph.root()}}, out,
        graph_binding::Path{nullptr, SimpleTypeName(RecordFields<T>::typeName)});
    return out;
}

}  // namespace haulway

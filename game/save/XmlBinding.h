#pragma once

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "game/save/RecordFields.h"
#include "game/save/SerializationError.h"

namespace haulway {

// The XML form of the save-file records (those with RecordFields), in the shape
// .NET's XmlSerializer gives them:
//
//   <GameDataObject>                      root: the record's class name, last part only
//     <userCash>900</userCash>            one child element per field, by name, in order
//     <controlType>ARROW</controlType>    enumerations by member name (a number is read too)
//     <loadGame>true</loadGame>           booleans true/false
//     <lastPos><float>1.5</float>...</lastPos>       arrays: one item element per element,
//     <trucksData><TruckData>...</TruckData></trucksData>  named after the element type
//     <tsd><city>false</city>...</tsd>    a record field: its fields as children
//   </GameDataObject>
//
// Floats use the shortest text that reads back to the same value, and NaN, INF, -INF.
// Reading ignores unknown elements and keeps the default of a field whose element is
// absent; an element whose text does not parse, or a root of another name, raises
// SerializationError. It works on any record whose RecordFields are declared where it is used.
class XmlBinding {
  public:
    template <class T>
    static void Write(pugi::xml_document& document, const T& record);
    template <class T>
    static T Read(const pugi::xml_document& document);
};

// The form's parts, used only by the operations below.
namespace xml_binding {

// Plain helpers of the templates below (XmlBinding.cpp).
std::string FloatText(float f);
[[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what);
long long ParseInteger(const pugi::xml_node& node);

template <class M>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

// The item element name of an array element type.
template <class E>
std::string ItemName() {
    if constexpr (std::is_same_v<E, float>)
        return "float";
    else if constexpr (std::is_same_v<E, std::string>)
        return "string";
    else
        return std::string(SimpleTypeName(RecordFields<E>::typeName));
}

template <class M>
void WriteValue(pugi::xml_node node, const M& v);

template <class T>
void WriteRecord(pugi::xml_node node, const T& record) {
    std::apply(
        [&](const auto&... f) {
            (WriteValue(node.append_child(std::string(f.name).c_str()), record.*(f.member)), ...);
        },
        RecordFields<T>::fields);
}

template <class M>
void WriteValue(pugi::xml_node node, const M& v) {
    if constexpr (std::is_same_v<M, bool>) {
        node.text().set(v ? "true" : "false");
    } else if constexpr (std::is_same_v<M, int>) {
        node.text().set(std::to_string(v).c_str());
    } else if constexpr (std::is_same_v<M, float>) {
        node.text().set(FloatText(v).c_str());
    } else if constexpr (std::is_same_v<M, std::string>) {
        node.text().set(v.c_str());
    } else if constexpr (StoredEnum<M>) {
        auto i = static_cast<std::size_t>(v);
        const auto& names = EnumFields<M>::names;
        node.text().set(i < names.size() ? std::string(names[i]).c_str()
                                         : std::to_string(static_cast<int>(v)).c_str());
    } else if constexpr (Record<M>) {
        WriteRecord(node, v);
    } else {
        using E = typename IsVector<M>::Element;
        const std::string item = ItemName<E>();
        for (const E& e : v)
            WriteValue(node.append_child(item.c_str()), e);
    }
}

template <class M>
void ReadValue(const pugi::xml_node& node, M& out);

template <class T>
void ReadRecord(const pugi::xml_node& node, T& record) {
    std::apply(
        [&](const auto&... f) {
            auto readField = [&](const auto& field) {
                pugi::xml_node child = node.child(std::string(field.name).c_str());
                if (child) ReadValue(child, record.*(field.member));
            };
            (readField(f), ...);
        },
        RecordFields<T>::fields);
}

template <class M>
void ReadValue(const pugi::xml_node& node, M& out) {
    if constexpr (std::is_same_v<M, bool>) {
        std::string_view t = node.text().get();
        if (t == "true" || t == "1")
            out = true;
        else if (t == "false" || t == "0")
            out = false;
        else
            Fail(node, "\"" + std::string(t) + "\" is not a boolean");
    } else if constexpr (std::is_same_v<M, int>) {
        long long v = ParseInteger(node);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            Fail(node, "does not fit in a 32-bit integer");
        out = static_cast<int>(v);
    } else if constexpr (std::is_same_v<M, float>) {
        std::string_view t = node.text().get();
        if (t == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (t == "INF")
            out = std::numeric_limits<float>::infinity();
        else if (t == "-INF")
            out = -std::numeric_limits<float>::infinity();
        else {
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
            if (ec != std::errc() || end != t.data() + t.size() || t.empty())
                Fail(node, "\"" + std::string(t) + "\" is not a number");
        }
    } else if constexpr (std::is_same_v<M, std::string>) {
        out = node.text().get();
    } else if constexpr (StoredEnum<M>) {
        std::string_view t = node.text().get();
        const auto& names = EnumFields<M>::names;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == t) {
                out = static_cast<M>(i);
                return;
            }
        long long v = ParseInteger(node);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            Fail(node, "does not fit in a 32-bit integer");
        out = static_cast<M>(static_cast<int>(v));
    } else if constexpr (Record<M>) {
        ReadRecord(node, out);
    } else {
        using E = typename IsVector<M>::Element;
        const std::string item = ItemName<E>();
        out.clear();
        for (pugi::xml_node child : node.children(item.c_str())) {
            out.emplace_back();
            ReadValue(child, out.back());
        }
    }
}

}  // namespace xml_binding

template <class T>
void XmlBinding::Write(pugi::xml_document& document, const T& record) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    xml_binding::WriteRecord(
        document.append_child(std::string(SimpleTypeName(RecordFields<T>::typeName)).c_str()),
        record);
}

template <class T>
T XmlBinding::Read(const pugi::xml_document& document) {
    const std::string rootName(SimpleTypeName(RecordFields<T>::typeName));
    pugi::xml_node root = document.document_element();
    if (!root || rootName != root.name())
        throw SerializationError("XML root is <" + std::string(root.name()) + ">, not <" +
                                 rootName + ">");
    T out{};
    xml_binding::ReadRecord(root, out);
    return out;
}

}  // namespace haulway

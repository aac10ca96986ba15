#include "game/Source/Utilities/XmlBinding.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/Source/Utilities/DataSerializer.h"
#include "game/Source/Utilities/RecordFields.h"

namespace haulway {

namespace {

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

std::string FloatText(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "INF" : "-INF";
    // The shortest form of a float fits easily, as "-1.1754944e-38" takes 14 characters, so ec is
    // not checked.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return std::string(buffer, end);
}

[[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) {
    throw SerializationError("XML element <" + std::string(node.name()) + "> at offset " +
                             std::to_string(node.offset_debug()) + ": " + what);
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

long long ParseInteger(const pugi::xml_node& node) {
    std::string_view text = node.text().get();
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first unusable character, so "12px" leaves end short of the text and
    // is refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        Fail(node, "\"" + std::string(text) + "\" is not an integer");
    return v;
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

}  // namespace

template <class T>
void XmlBinding::Write(pugi::xml_document& document, const T& record) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    WriteRecord(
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
    ReadRecord(root, out);
    return out;
}

template void XmlBinding::Write<DataContainer::GameDataObject>(
    pugi::xml_document&, const DataContainer::GameDataObject&);
template DataContainer::GameDataObject XmlBinding::Read<DataContainer::GameDataObject>(
    const pugi::xml_document&);
template void XmlBinding::Write<TruckData>(pugi::xml_document&, const TruckData&);
template TruckData XmlBinding::Read<TruckData>(const pugi::xml_document&);
template void XmlBinding::Write<TruckData::UpgradesData>(pugi::xml_document&,
                                                         const TruckData::UpgradesData&);
template TruckData::UpgradesData XmlBinding::Read<TruckData::UpgradesData>(
    const pugi::xml_document&);
template void XmlBinding::Write<TilesSavedData>(pugi::xml_document&, const TilesSavedData&);
template TilesSavedData XmlBinding::Read<TilesSavedData>(const pugi::xml_document&);
template void XmlBinding::Write<Mission>(pugi::xml_document&, const Mission&);
template Mission XmlBinding::Read<Mission>(const pugi::xml_document&);

}  // namespace haulway

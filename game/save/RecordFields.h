#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include <type_traits>

namespace haulway {

// The stored form of a record: its type name in the stream and its fields, by name and
// in order. The binary and XML bindings walk these lists, so a record is stored exactly
// as listed in its specialisation (the save-file records' are in StoredRecords.h).
template <class T>
struct RecordFields;

// The stored form of an enumeration: its type name and member names by value.
template <class E>
struct EnumFields;

template <class T, class M>
struct RecordField {
    std::string_view name;
    M T::*member;
};

template <class T, class M>
constexpr RecordField<T, M> Field(std::string_view name, M T::*member) {
    return {name, member};
}

template <class T>
concept Record = requires {
    RecordFields<T>::typeName;
    RecordFields<T>::fields;
};

template <class E>
concept StoredEnum = std::is_enum_v<E> && requires {
    EnumFields<E>::typeName;
};

// The last part of a type name, after any namespace or enclosing class:
// "Foo.Bar+TruckData" and "TruckData" both give "TruckData".
constexpr std::string_view SimpleTypeName(std::string_view full) {
    for (std::size_t i = full.size(); i > 0; --i)
        if (full[i - 1] == '.' || full[i - 1] == '+') return full.substr(i);
    return full;
}

}  // namespace haulway

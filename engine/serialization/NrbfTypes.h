#pragma once

#include <cstddef>

#include <cstdint>
#include <string>

// The enumerations of the .NET binary object-graph format (MS-NRBF).
namespace hw::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// The records that define an object (a class, a string or an array): what may stand
// at the top level of a stream, and for a value besides nulls, references and primitives.
constexpr bool IsObjectRecord(RecordType type) {
    switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// How a member or an array element is typed in a class or array record.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The declared type of one member or of the elements of an array.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                           // SystemClass and Class only
    std::string library;                             // Class only: the library's name

    static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType ArrayOf(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    static MemberType Of(BinaryType b) { return {b, PrimitiveType::Int32, {}, {}}; }
    static MemberType UserClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
};

// A valid primitive type code (4, 17 and 18 never carry a value).
inline bool IsValuePrimitive(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

// Fixed sizes of the primitive types; 0 for the variable ones (Char, Decimal).
inline std::size_t PrimitiveSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

}  // namespace hw::nrbf

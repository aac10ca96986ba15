#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/serialization/CompactGraph.h"
#include "engine/serialization/NrbfGraph.h"

namespace haulway {

// Maps the save-file records (those with RecordFields) to and from the object graph
// of the binary format. Writing gives each record class its type name in the library
// below; reading matches classes by their last name part under any library, namespace
// or enclosing class, members by name in any order (also as C# auto-property backing
// fields), and ignores members it does not know. A missing member, a value of another
// type, a null record or array element, a record of another class or an array of
// more than one dimension raises SerializationError naming the path of the value.
// The record types nest in a fixed order, so the mapping cannot loop on a cyclic graph.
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

}  // namespace haulway

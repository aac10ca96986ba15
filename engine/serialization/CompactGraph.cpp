/*
 * Stores and finds objects by id, finds class members by name, and copies the whole graph into an
 * owning one. Adding and finding split ids the same way: those of magnitude below DenseIds index
 * two vectors, one per sign, and the others go to a hash map. An entry holds the object's index
 * plus one, so zero means that the id is free.
 */
#include "engine/serialization/CompactGraph.h"

#include <string>

namespace hw::nrbf {

const CompactGraph::Object* CompactGraph::find(std::int32_t id) const {
    std::uint32_t slot = 0;
    if (id > -DenseIds && id < DenseIds) {
        const auto& dense = id >= 0 ? positive_ : negative_;
        const auto at = static_cast<std::size_t>(id >= 0 ? id : -id);
        if (at < dense.size()) slot = dense[at];
    } else if (auto it = sparse_.find(id); it != sparse_.end()) {
        slot = it->second;
    }
    return slot ? &objects_[slot - 1] : nullptr;
}

std::optional<std::uint32_t> CompactGraph::add(const Object& object) {
    const auto index = static_cast<std::uint32_t>(objects_.size());
    const std::int32_t id = object.id;
    if (id > -DenseIds && id < DenseIds) {
        auto& dense = id >= 0 ? positive_ : negative_;
        const auto at = static_cast<std::size_t>(id >= 0 ? id : -id);
        // Growth at least doubles, so ids arriving in rising order cause few reallocations: with 9
        // slots, id 9 makes 18.
        if (at >= dense.size()) dense.resize(std::max(at + 1, dense.size() * 2), 0);
        // Refused before the object is stored, so a duplicate id leaves objects_ unchanged.
        if (dense[at]) return std::nullopt;
        dense[at] = index + 1;
    } else if (!sparse_.try_emplace(id, index + 1).second) {
        return std::nullopt;
    }
    objects_.push_back(object);
    return index;
}

std::optional<std::size_t> CompactGraph::memberIndex(std::uint32_t layout, std::string_view member,
                                                     std::size_t expected) const {
    const std::span<const Member> all = members(layouts_[layout]);
    // The hint matches the exact name only; a backing-field name is left to the scan below.
    if (expected < all.size() && all[expected].name == member) return expected;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (IsMemberName(all[i].name, member)) return i;
    return std::nullopt;
}

Graph CompactGraph::toGraph() const {
    Graph g;
    g.reserve(objects_.size());
    g.setRoot(root_);
    // Decimals keep their indices: the graph numbers them in the same order.
    for (std::string_view d : decimals_)
        g.addDecimal(std::string(d));
    auto owned = [](const Type& t) {
        return MemberType{t.binary, t.primitive, std::string(t.className), std::string(t.library)};
    };
    for (const Layout& l : layouts_) {
        ClassLayout layout;
        layout.name = std::string(l.name);
        layout.library = std::string(l.library);
        layout.system = l.system;
        layout.hasTypes = l.hasTypes;
        layout.valueType = l.valueType;
        layout.memberNames.reserve(l.memberCount);
        for (const Member& m : members(l))
            layout.memberNames.emplace_back(m.name);
        if (l.hasTypes) {
            layout.memberTypes.reserve(l.memberCount);
            for (const Member& m : members(l))
                layout.memberTypes.push_back(owned(m.type));
        }
        // Layouts go over in order into an empty graph, so the index in an object's info stays
        // valid there.
        g.addLayout(std::move(layout));
    }
    for (const Object& o : objects_) {
        // A string's first and count are a byte range in the stream, not a range of values_, so no
        // value span may be made from them.
        const std::span<const Value> v =
            o.kind == Kind::String ? std::span<const Value>() : values(o);
        switch (o.kind) {
            case Kind::Class:
                g.insert(o.id, ClassObject{o.info, {v.begin(), v.end()}});
                break;
            case Kind::Array: {
                const std::span<const std::int32_t> l = lengths(o);
                g.insert(o.id,
                         ArrayObject{
                             owned(array(o).element), {l.begin(), l.end()}, {v.begin(), v.end()}});
                break;
            }
            case Kind::String:
                g.insert(o.id, StringObject{std::string(text(o))});
                break;
        }
    }
    return g;
}

}  // namespace hw::nrbf

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace hw::physics {

// Two colliders that meet, the lower address first so that each pair has one form.
using ColliderPair = std::pair<const Collider*, const Collider*>;

inline ColliderPair MakePair(const Collider* a, const Collider* b) {
    return a < b ? ColliderPair{a, b} : ColliderPair{b, a};
}

inline bool Involves(const ColliderPair& p, const Collider& c) {
    return p.first == &c || p.second == &c;
}

// Where a collider stands in creation order: its object's, then its place among the
// object's components.
inline std::pair<uint64_t, size_t> CreationOrder(const Collider& c) {
    const auto& components = c.gameObject().components();
    size_t index = 0;
    while (index < components.size() && components[index].get() != &c)
        ++index;
    return {c.gameObject().serial(), index};
}

// Orders pairs by the creation order of their colliders, older first, so that the
// calls of one step come in the same order in every run (a volume inside another,
// entered in the same step, hears of it after the outer one).
inline bool CreatedEarlier(const ColliderPair& a, const ColliderPair& b) {
    auto key = [](const ColliderPair& p) {
        auto x = CreationOrder(*p.first), y = CreationOrder(*p.second);
        return x < y ? std::pair{x, y} : std::pair{y, x};
    };
    return key(a) < key(b);
}

}  // namespace hw::physics

#pragma once

#include <utility>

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

}  // namespace hw::physics

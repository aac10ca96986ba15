/*
 * Decides which overlapping pairs Bullet goes on to examine: its own group and mask bits must
 * agree both ways, then the two objects' collision filters must touch. `Store` has to run on an
 * object before its pairs are tested, since `FilterOf` takes whatever bits the user indices hold.
 */
#include "engine/physics/PairFilter.h"

#include <bit>

namespace hw::physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* x = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* y = static_cast<const btCollisionObject*>(b->m_clientObject);
    // A proxy with no object behind it has no filter to ask, so the pair passes.
    return !x || !y || FilterOf(*x).touches(FilterOf(*y));
}

void PairFilter::Store(btCollisionObject& o, const CollisionFilter& f) {
    // The bits are carried over unchanged, not converted by value: a mask with all bits set is
    // stored as -1 and reads back whole.
    o.setUserIndex2(std::bit_cast<int>(f.group));
    o.setUserIndex3(std::bit_cast<int>(f.mask));
}

CollisionFilter PairFilter::FilterOf(const btCollisionObject& o) {
    return {std::bit_cast<CollisionMask>(o.getUserIndex2()),
            std::bit_cast<CollisionMask>(o.getUserIndex3())};
}

}  // namespace hw::physics

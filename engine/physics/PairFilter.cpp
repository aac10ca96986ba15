#include "engine/physics/PairFilter.h"

#include "engine/physics/BodyEntry.h"

namespace hw::physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    return FilterOf(*a).touches(FilterOf(*b));
}

CollisionFilter PairFilter::FilterOf(const btBroadphaseProxy& proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (!o) return {};
    if (o->getUserIndex() == kColliderObject)
        return static_cast<const ColliderEntry*>(o->getUserPointer())->collider->filter();
    if (o->getUserIndex() == kBodyObject)
        return static_cast<const BodyEntry*>(o->getUserPointer())->filter;
    return {};
}

}  // namespace hw::physics

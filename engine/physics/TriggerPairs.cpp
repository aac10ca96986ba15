/*
 * Finds which colliders lie inside which trigger volumes and reports what changed since the
 * previous update. findPairs gathers candidates whose boxes overlap, and test narrows them by
 * body, filter and shape. update then compares the result with pairs_, the set remembered from the
 * last call, to make enter and leave events. The whole set is found afresh each time, so a pair
 * present in both yields no event.
 */
#include "engine/physics/TriggerPairs.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/BodyTable.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/ShapeOverlap.h"

namespace hw::physics {
namespace {

struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// A volume sees a collider whose group its mask holds; two volumes must see each other.
bool Sees(const ColliderEntry& volume, const ColliderEntry& other) {
    const CollisionFilter& v = volume.collider->filter();
    const CollisionFilter& o = other.collider->filter();
    return v.sees(o.group) && (!other.collider->isTrigger() || o.sees(v.group));
}

}  // namespace

TriggerPairs::TriggerPairs(BulletWorld& bullet, const BodyTable& bodies,
                           const ColliderTable& colliders)
    : bullet_(bullet), bodies_(bodies), colliders_(colliders) {}

std::vector<TriggerEvent> TriggerPairs::update() {
    std::set<ColliderPair> current = findPairs();
    std::vector<ColliderPair> entered, left;
    for (const ColliderPair& p : current)
        if (!pairs_.count(p)) entered.push_back(p);
    for (const ColliderPair& p : pairs_)
        if (!current.count(p)) left.push_back(p);
    // Both differences need the old set, so it is replaced only after they are taken. With pairs A
    // and B before and B and C now, C enters, A leaves and B is silent.
    pairs_ = std::move(current);
    std::sort(entered.begin(), entered.end(), CreatedEarlier);
    std::sort(left.begin(), left.end(), CreatedEarlier);
    std::vector<TriggerEvent> events;
    for (auto* list : {&entered, &left})
        for (const ColliderPair& p : *list)
            events.push_back({const_cast<Collider*>(p.first), const_cast<Collider*>(p.second),
                              list == &entered});
    return events;
}

// The pairs hold bare pointers, so a collider must be forgotten before it is destroyed, or the
// next update could hand it out in a leave. One that lives on and still overlaps is reported as
// entering again.
void TriggerPairs::forget(const Collider& c) {
    for (auto p = pairs_.begin(); p != pairs_.end();)
        p = Involves(*p, c) ? pairs_.erase(p) : std::next(p);
}

void TriggerPairs::test(const ColliderEntry& e, const btCollisionObject* o,
                        std::set<ColliderPair>& now) const {
    // A carried volume searches with its own box and so can find itself.
    if (o == e.object.get()) return;
    if (o->getUserIndex() == kColliderObject) {
        auto* other = static_cast<ColliderEntry*>(o->getUserPointer());
        if (!e.body && !other->body) return;  // neither side moves
        // Colliders of one body are parts of the same thing, so they never count as meeting.
        if (Blocked(other->body) || (e.body && other->body == e.body)) return;
        if (!Sees(e, *other)) return;
        if (ShapesOverlap(e, *other)) now.insert(MakePair(e.collider, other->collider));
    } else if (o->getUserIndex() == kBodyObject) {
        // A body is found as one object, so its children are tested one by one; a slot may be
        // null. The check on the whole body's group comes first and can spare the shape tests.
        auto* b = static_cast<BodyEntry*>(o->getUserPointer());
        if (b == e.body || b->children.empty() || Blocked(b)) return;
        if (!e.collider->filter().sees(b->filter.group)) return;
        for (ColliderEntry* child : b->children)
            if (child && Sees(e, *child) && ShapesOverlap(e, *child))
                now.insert(MakePair(e.collider, child->collider));
    }
}

// Every pair needs something that moves with a body, so the search starts from
// those few: each body's box finds the static volumes around it, and each volume
// carried by a body looks around itself. Static colliders cost nothing here.
std::set<ColliderPair> TriggerPairs::findPairs() const {
    std::set<ColliderPair> now;
    // A body that no fixed volume sees meets none: its box is not looked around.
    const CollisionMask sight = colliders_.fixedTriggerSight();
    for (auto& [r, b] : bodies_.all()) {
        // A group of 4 against a sight of 3 gives 0, so such a body is skipped before its box is
        // queried.
        if (b->children.empty() || Blocked(b.get()) || !(b->filter.group & sight)) continue;
        const btBroadphaseProxy* proxy = b->rb->getBroadphaseHandle();
        if (!proxy) continue;
        CandidateCollector candidates;
        bullet_.broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, candidates);
        for (const btCollisionObject* o : candidates.found) {
            if (o->getUserIndex() != kColliderObject) continue;
            auto* v = static_cast<ColliderEntry*>(o->getUserPointer());
            // Volumes carried by a body are left to the second loop, which searches from them.
            if (v->collider->isTrigger() && !v->body) test(*v, b->rb.get(), now);
        }
    }
    for (ColliderEntry* e : colliders_.triggers()) {
        if (!e->body || Blocked(e->body)) continue;
        const btBroadphaseProxy* proxy = e->object->getBroadphaseHandle();
        CandidateCollector candidates;
        bullet_.broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, candidates);
        // The markers it sees, from their tree.
        if (e->collider->filter().sees(colliders_.markerGroups())) {
            // A marker's leaf carries its ColliderEntry; the entry's object joins the broadphase
            // finds, so both kinds go through the same test.
            struct Markers : btDbvt::ICollide {
                std::vector<const btCollisionObject*>& found;
                explicit Markers(std::vector<const btCollisionObject*>& f) : found(f) {}
                void Process(const btDbvtNode* leaf) override {
                    found.push_back(static_cast<ColliderEntry*>(leaf->data)->object.get());
                }
            } markers(candidates.found);
            bullet_.markers.collideTV(bullet_.markers.m_root,
                                      btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax),
                                      markers);
        }
        for (const btCollisionObject* o : candidates.found)
            test(*e, o, now);
    }
    return now;
}

}  // namespace hw::physics

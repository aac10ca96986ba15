/*
 * Turns Bullet's contact manifolds into events for pairs of colliders that begin to touch.
 * beforeStep() has to run before the simulation step and update() after it, because the reported
 * speeds come from before the solver acted. The set of touching pairs is carried from one update()
 * to the next, so a lasting contact is reported once, and again only after a step without it.
 */
#include "engine/physics/ContactReports.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "engine/physics/BodyTable.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderTable.h"

namespace hw::physics {
namespace {

struct ContactStart {
    ColliderPair pair;
    std::vector<btManifoldPoint> points;
    const btCollisionObject* first;  // object of pair.first
};

Collision Describe(const Collider& other, const std::vector<ContactPoint>& points,
                   const Vec3& relative) {
    Collision c;
    c.collider = Handle<Collider>(const_cast<Collider*>(&other));
    c.gameObject = Handle<GameObject>(&other.gameObject());
    c.rigidbody = Handle<Rigidbody>(other.attachedRigidbody());
    c.contacts = points;
    c.relativeVelocity = relative;
    return c;
}

}  // namespace

ContactReports::ContactReports(BulletWorld& bullet, const BodyTable& bodies,
                               const ColliderTable& colliders)
    : bullet_(bullet), bodies_(bodies), colliders_(colliders) {}

void ContactReports::beforeStep() {
    for (auto& [r, b] : bodies_.all())
        b->velocityBeforeStep = ToVec(b->rb->getLinearVelocity());
}

// Pairs are keyed by address, so one left behind could hide the first contact of a later collider
// at the same address. A forgotten collider that still touches at the next update() counts as a
// new start.
void ContactReports::forget(const Collider& c) {
    for (auto p = pairs_.begin(); p != pairs_.end();)
        p = Involves(*p, c) ? pairs_.erase(p) : std::next(p);
}

Vec3 ContactReports::impactVelocityOf(const Collider& c) const {
    const ColliderEntry* e = colliders_.find(c);
    // Without a body the collider counts as standing still. Only linear velocity is used below, so
    // a body's spin adds nothing.
    if (!e || !e->body) return Vec3(0.f);
    const BodyEntry* b = e->body;
    // The solver does not change a kinematic body's velocity, so its current value serves.
    if (b->body->isKinematic()) return ToVec(b->rb->getLinearVelocity());
    return b->velocityBeforeStep;
}

std::vector<CollisionEvent> ContactReports::update() {
    std::map<ColliderPair, ContactStart> now;
    btCollisionDispatcher& dispatcher = bullet_.dispatcher;
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderEntry* a = ColliderAt(m->getBody0(), p.m_index0);
            ColliderEntry* b = ColliderAt(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            ColliderPair key = MakePair(a->collider, b->collider);
            // Points of one pair may be spread over several manifolds; they gather under one key
            // whichever body comes first in each.
            auto& start = now[key];
            start.pair = key;
            start.first = key.first == a->collider ? m->getBody0() : m->getBody1();
            btManifoldPoint q = p;
            if (start.first != m->getBody0()) {
                // Store every point as seen from pair.first (body 0 side).
                std::swap(q.m_positionWorldOnA, q.m_positionWorldOnB);
                // Bullet's normal points towards body 0. If pair.first is body 1, a normal of (0,
                // 1, 0) becomes (0, -1, 0) and so points towards pair.first; the distance is the
                // same from both sides.
                q.m_normalWorldOnB = -q.m_normalWorldOnB;
            }
            start.points.push_back(q);
        }
    }
    std::vector<ContactStart> starts;
    std::set<ColliderPair> current;
    for (auto& [key, start] : now) {
        current.insert(key);
        if (!pairs_.count(key)) starts.push_back(std::move(start));
    }
    pairs_ = std::move(current);
    // The map is ordered by address, which can differ between runs, so the starts are sorted
    // before events are made.
    std::sort(starts.begin(), starts.end(), [](const ContactStart& a, const ContactStart& b) {
        return CreatedEarlier(a.pair, b.pair);
    });

    std::vector<CollisionEvent> events;
    for (const ContactStart& s : starts) {
        std::vector<ContactPoint> seenByFirst, seenBySecond;
        for (const btManifoldPoint& p : s.points) {
            // Halfway between the two surfaces: heights 0 and -0.02 give -0.01.
            Vec3 point = ToVec((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f);
            Vec3 n = ToVec(p.m_normalWorldOnB);  // from the second towards the first
            seenByFirst.push_back({point, n, p.getDistance()});
            seenBySecond.push_back({point, -n, p.getDistance()});
        }
        // With the first at (10, 0, 0) against a static collider, its event carries (10, 0, 0) and
        // the other side's (-10, 0, 0).
        Vec3 v1 = impactVelocityOf(*s.pair.first), v2 = impactVelocityOf(*s.pair.second);
        events.push_back(
            {const_cast<Collider*>(s.pair.first), Describe(*s.pair.second, seenByFirst, v1 - v2)});
        events.push_back(
            {const_cast<Collider*>(s.pair.second), Describe(*s.pair.first, seenBySecond, v2 - v1)});
    }
    return events;
}

}  // namespace hw::physics

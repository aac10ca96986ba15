/*
 * Runs one engine's simulation by passing work between tables of colliders, bodies and joints that
 * share a single Bullet world. Changes from components are collected first; sync() brings them
 * into Bullet, and it runs before accepted rays are cast and on both sides of a simulation step. A
 * step then gathers the trigger and contact events and delivers them last. Velocities live in
 * Bullet while a body is in the simulation and in the Rigidbody while it is not; addBody and
 * removeBody carry them across. A list of live worlds lets components find theirs by engine.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyTable.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/ContactReports.h"
#include "engine/physics/JointTable.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/ShapeCache.h"
#include "engine/physics/TransformSync.h"
#include "engine/physics/TransformWatches.h"
#include "engine/physics/TriggerPairs.h"

namespace hw {

using namespace physics;

// The parts of one simulation and the order in which a step runs them. Members are
// torn down in reverse: joints, then bodies, then colliders (whose shapes the
// bodies' compounds use), then Bullet itself.
struct PhysicsWorld::Impl {
    Engine& engine;
    BulletWorld bullet;
    ShapeCache shapes;
    TransformWatches watches;
    // Receives `bodies` before that member is constructed, so the ColliderTable constructor may
    // keep the reference but must not use it. Swapping the two members would also change the
    // teardown order described above.
    ColliderTable colliders{engine, bullet, shapes, watches, bodies};
    BodyTable bodies{engine, bullet, shapes, watches};
    JointTable joints{bullet, watches, bodies};
    TransformSync transforms{engine, bullet, watches, bodies};
    RayCaster rays{bullet, bodies, colliders};
    TriggerPairs triggerPairs{bullet, bodies, colliders};
    ContactReports contacts{bullet, bodies, colliders};

    explicit Impl(Engine& e) : engine(e) {}

    // Brings Bullet up to date: colliders enabled since the last call, then the
    // objects whose transforms changed.
    void sync() {
        colliders.flushLeaving();
        colliders.flushPending();
        // Even when nothing has moved, a body or joint added since the last call may be waiting to
        // connect.
        if (!watches.anyDirty()) {
            joints.connectWaiting();
            return;
        }
        // Some moved colliders can't just be shifted and have to be registered again. The second
        // flush takes in those left pending, so the query or step that asked for the sync sees
        // them.
        for (Collider* c : transforms.pushMoved())
            colliders.reregister(*c);
        colliders.flushPending();
        watches.releaseRetired();
        // Comes last because a joint takes its zero angle from the poses its bodies have when it
        // connects.
        joints.connectWaiting();
    }

    void forget(const Collider& c) {
        triggerPairs.forget(c);
        contacts.forget(c);
    }

    void addBody(Rigidbody& r) {
        // Adding a body twice does nothing, so its current velocities are not overwritten by the
        // stored ones.
        if (bodies.find(r)) return;
        BodyEntry& b = bodies.add(r);
        // The stored velocities are those set before the body entered or saved by removeBody, so a
        // body switched off and on again keeps its motion.
        b.rb->setLinearVelocity(ToBt(r.velocity_));
        b.rb->setAngularVelocity(ToBt(r.angularVelocity_));
        colliders.adopt(r.gameObject());
        // A joint that names this body may have been waiting for it; the next sync tries to
        // connect it.
        joints.markWaiting();
    }

    // The body's colliders fall back to static ones (or join a body above it).
    void removeBody(Rigidbody& r) {
        BodyEntry* b = bodies.find(r);
        if (!b) return;
        // Read while the entry still exists: bodies.remove below ends it.
        r.velocity_ = ToVec(b->rb->getLinearVelocity());
        r.angularVelocity_ = ToVec(b->rb->getAngularVelocity());
        // The colliders are copied out first, since removing one may change the lists being
        // walked.
        std::vector<Collider*> owned;
        for (auto* e : b->children)
            owned.push_back(e->collider);
        for (auto* e : b->carried)
            owned.push_back(e->collider);
        // Goes to the table directly and not through forget(), so the trigger and contact pairs
        // already recorded stay while the colliders change owner.
        for (Collider* c : owned)
            colliders.remove(*c);
        // Bullet's constraints refer to the bodies they join, so they have to go before the body
        // does.
        joints.release(*b);
        bodies.remove(r);
        // Added back only once the body is gone, or they could be attached to it again.
        for (Collider* c : owned)
            colliders.add(*c);
    }

    std::vector<RaycastHit> cast(const Ray& ray) {
        // Refused before the sync, so a bad ray costs no update of Bullet.
        if (!RayCaster::Accepts(ray)) return {};
        sync();
        return rays.cast(ray);
    }

    std::optional<RaycastHit> castFirst(const Ray& ray) {
        if (!RayCaster::Accepts(ray)) return std::nullopt;
        sync();
        return rays.castFirst(ray);
    }

    // Each accepted ray's nearest hit; none for the others.
    void castNearest(std::span<const Ray> all, std::vector<std::optional<RaycastHit>>& hits) {
        std::vector<bool> accepted(all.size());
        bool every = true, any = false;
        for (size_t i = 0; i < all.size(); ++i) {
            accepted[i] = RayCaster::Accepts(all[i]);
            every = every && accepted[i];
            any = any || accepted[i];
        }
        // One slot per ray, with earlier contents cleared. If the second of three rays is refused,
        // slots 0 and 2 can be filled and slot 1 stays empty. With no rays at all, `any` is false
        // and the call ends here without a sync.
        hits.assign(all.size(), std::nullopt);
        if (!any) return;
        sync();
        // The shared walk takes the whole span, so it is used only when each ray in it was
        // accepted.
        if (every) {
            rays.castNearest(all, hits);
            return;
        }
        // A bad ray among them (logged): the others one by one.
        for (size_t i = 0; i < all.size(); ++i)
            if (accepted[i]) hits[i] = rays.castFirst(all[i]);
    }

    void step(float dt) {
        sync();
        // After the sync, so bodies that have just entered are noted too, and before the solver
        // changes their velocities.
        contacts.beforeStep();
        // With the sub-step equal to dt and at most one allowed, Bullet takes one step of dt: for
        // 0.02 s, 0.02 / 0.02 = 1, with no time left over for the next call.
        bullet.world.stepSimulation(dt, 1, dt);
        transforms.pullBodies();
        // Writing the bodies back moves transforms, and what hangs on them has to reach Bullet
        // before the pairs are read.
        sync();
        const std::vector<TriggerEvent> triggerEvents = triggerPairs.update();
        const std::vector<CollisionEvent> collisionEvents = contacts.update();
        // Both lists are complete before the first callback runs, because a callback may disable
        // or destroy the very objects they concern.
        PhysicsCallbacks::Deliver(triggerEvents, collisionEvents);
    }
};

namespace {

// Every live world by its engine: colliders look theirs up each time they are
// enabled or disabled, and a streamed road does that thousands of times, so the
// search through the engine's systems is kept out of that path.
std::vector<std::pair<const Engine*, PhysicsWorld*>>& LiveWorlds() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> worlds;
    return worlds;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    // Listed only after impl_ is built, so Find does not return a world without its parts.
    LiveWorlds().emplace_back(&engine, this);
}

PhysicsWorld::~PhysicsWorld() {
    // This body runs before impl_ is destroyed, so while the parts are torn down Find already
    // returns null for the engine.
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(),
                             std::pair<const Engine*, PhysicsWorld*>(&impl_->engine, this)),
                 worlds.end());
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* w = Find(engine)) return *w;
    // The constructor lists the new world, so the next Find for this engine returns it.
    return engine.addSystem(std::make_unique<PhysicsWorld>(engine));
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    for (const auto& [e, w] : LiveWorlds())
        if (e == &engine) return w;
    return nullptr;
}

void PhysicsWorld::fixedStep(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.f)) return;
    impl_->step(dt);
}

Vec3 PhysicsWorld::gravity() const {
    return ToVec(impl_->bullet.world.getGravity());
}

void PhysicsWorld::setGravity(const Vec3& g) {
    if (!Finite(g)) {
        Log::Warning("Gravity must be finite; keeping the old value");
        return;
    }
    // Goes through the body table, while gravity() reads Bullet's world; the two have to stay in
    // step.
    impl_->bodies.setGravity(g);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, CollisionMask sees) {
    return impl_->castFirst({origin, direction, maxDistance, sees, true, nullptr});
}

std::optional<RaycastHit> PhysicsWorld::raycastIgnoring(const Rigidbody& ignored,
                                                        const Vec3& origin, const Vec3& direction,
                                                        float maxDistance, CollisionMask sees) {
    return impl_->castFirst({origin, direction, maxDistance, sees, true, &ignored});
}

void PhysicsWorld::raycastsIgnoring(const Rigidbody& ignored, std::span<const RaySegment> rays,
                                    CollisionMask sees,
                                    std::vector<std::optional<RaycastHit>>& hits) {
    std::vector<Ray> all;
    all.reserve(rays.size());
    // The hits keep the order of `rays`, since each segment becomes the ray at the same index.
    for (const RaySegment& r : rays)
        all.push_back({r.origin, r.direction, r.maxDistance, sees, true, &ignored, nullptr});
    impl_->castNearest(all, hits);
}

void PhysicsWorld::raycastsPast(const GameObject& own, std::span<const RaySegment> rays,
                                CollisionMask sees, std::vector<std::optional<RaycastHit>>& hits) {
    std::vector<Ray> all;
    all.reserve(rays.size());
    // Here the object goes in the last field and the body before it stays null, the reverse of
    // raycastsIgnoring.
    for (const RaySegment& r : rays)
        all.push_back({r.origin, r.direction, r.maxDistance, sees, true, nullptr, &own});
    impl_->castNearest(all, hits);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, CollisionMask sees) {
    return impl_->cast({origin, direction, maxDistance, sees, false, nullptr});
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.liveCount();
}

size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

size_t PhysicsWorld::connectedJointCount() const {
    return impl_->joints.connectedCount();
}

void PhysicsWorld::addJoint(HingeJoint& j) {
    impl_->joints.add(j);
}

void PhysicsWorld::removeJoint(HingeJoint& j) {
    impl_->joints.remove(j);
}

bool PhysicsWorld::jointConnected(const HingeJoint& j) const {
    return impl_->joints.connected(j);
}

float PhysicsWorld::jointAngle(const HingeJoint& j) const {
    return impl_->joints.angle(j);
}

void PhysicsWorld::addCollider(Collider& c) {
    impl_->colliders.add(c);
}

void PhysicsWorld::hideCollider(Collider& c) {
    // The pairs are dropped only when the table reports true.
    if (impl_->colliders.hide(c)) impl_->forget(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (impl_->colliders.remove(c)) impl_->forget(c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    // No forget() here: a collider that is changed in place keeps its recorded pairs.
    impl_->colliders.reregister(c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
    impl_->addBody(b);
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    impl_->removeBody(b);
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
    // A body outside the simulation has no entry to rebuild, so the call does nothing.
    if (BodyEntry* e = impl_->bodies.find(b)) impl_->bodies.rebuild(*e);
}

std::optional<Vec3> PhysicsWorld::bodyVelocity(const Rigidbody& b) const {
    if (BodyEntry* e = impl_->bodies.find(b)) return ToVec(e->rb->getLinearVelocity());
    // Empty means that the body is not in the simulation; its last velocity is then the one stored
    // in the Rigidbody.
    return std::nullopt;
}

std::optional<Vec3> PhysicsWorld::bodyAngularVelocity(const Rigidbody& b) const {
    if (BodyEntry* e = impl_->bodies.find(b)) return ToVec(e->rb->getAngularVelocity());
    return std::nullopt;
}

void PhysicsWorld::setBodyVelocity(Rigidbody& b, const Vec3& v) {
    // A non-finite velocity is dropped without a log, as it would spread through the solver to
    // whatever the body touches.
    if (!Finite(v)) return;
    if (BodyEntry* e = impl_->bodies.find(b)) e->rb->setLinearVelocity(ToBt(v));
}

void PhysicsWorld::setBodyAngularVelocity(Rigidbody& b, const Vec3& w) {
    if (!Finite(w)) return;
    if (BodyEntry* e = impl_->bodies.find(b)) e->rb->setAngularVelocity(ToBt(w));
}

void PhysicsWorld::addBodyForce(Rigidbody& b, const Vec3& force, ForceMode mode) {
    BodyEntry* e = impl_->bodies.find(b);
    // Forces do not drive a kinematic body, so they are dropped here, as are those for a body
    // outside the simulation; nothing is kept for later.
    if (!e || b.isKinematic() || !Finite(force)) return;
    impl_->bodies.addForce(*e, force, mode);
}

void PhysicsWorld::addBodyForceAtPosition(Rigidbody& b, const Vec3& force, const Vec3& point,
                                          ForceMode mode) {
    BodyEntry* e = impl_->bodies.find(b);
    // The point is checked as well, since it sets the lever arm and a NaN there would end up in
    // the spin.
    if (!e || b.isKinematic() || !Finite(force) || !Finite(point)) return;
    impl_->bodies.addForceAtPosition(*e, force, point, mode);
}

void PhysicsWorld::addBodyTorque(Rigidbody& b, const Vec3& torque) {
    BodyEntry* e = impl_->bodies.find(b);
    if (!e || b.isKinematic() || !Finite(torque)) return;
    impl_->bodies.addTorque(*e, torque);
}

}  // namespace hw

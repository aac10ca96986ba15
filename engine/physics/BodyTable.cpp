/*
 * Keeps one Bullet body per Rigidbody and carries engine-side settings over to it. add creates the
 * body around a placeholder shape and hands it to rebuild, which derives shape, filter, mass and
 * flags afresh from the Rigidbody and the entry's children. Whoever changes those children or
 * settings has to call rebuild for Bullet to see it. The force methods act on the Bullet body
 * directly.
 */
#include "engine/physics/BodyTable.h"

#include "engine/core/Engine.h"
#include "engine/physics/BulletCategories.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/ShapeCache.h"
#include "engine/physics/TransformWatches.h"

namespace hw::physics {

BodyTable::BodyTable(Engine& engine, BulletWorld& bullet, ShapeCache& shapes,
                     TransformWatches& watches)
    : engine_(engine), bullet_(bullet), shapes_(shapes), watches_(watches) {}

BodyTable::~BodyTable() {
    // The world holds raw pointers, so bodies leave it before the map frees them.
    for (auto& [r, b] : bodies_)
        bullet_.world.removeRigidBody(b->rb.get());
}

BodyEntry& BodyTable::add(Rigidbody& r) {
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.body = &r;
    b.compound = std::make_unique<btCompoundShape>();
    b.placeholder = std::make_unique<btSphereShape>(0.01f);
    // Bullet wants a shape at construction, and the null motion state means poses are written to
    // the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(r.mass(), nullptr, b.placeholder.get());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setWorldTransform(PoseOf(r.transform()));
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    // The entry lives on the heap, so this pointer survives rehashing of the map. ColliderAt
    // trusts it only when the user index is kBodyObject.
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(kBodyObject);
    b.synced = engine_.transformStamp();
    bodies_.emplace(&r, std::move(owned));
    watches_.setBody(r.transform(), &b);
    rebuild(b);
    return b;
}

void BodyTable::remove(const Rigidbody& r) {
    auto it = bodies_.find(&r);
    if (it == bodies_.end()) return;
    bullet_.world.removeRigidBody(it->second->rb.get());
    if (watches_.find(r.transform())) {
        watches_.setBody(r.transform(), nullptr);
        watches_.unwatchIfEmpty(r.transform());
        watches_.detachIfDormant(r.transform());
    }
    // Erasing comes last because it frees the Bullet body and its shapes.
    bodies_.erase(it);
}

BodyEntry* BodyTable::find(const Rigidbody& r) const {
    auto it = bodies_.find(&r);
    return it == bodies_.end() ? nullptr : it->second.get();
}

void BodyTable::rebuild(BodyEntry& b, bool refreshShapes) {
    const Rigidbody& r = *b.body;
    btRigidBody& rb = *b.rb;
    btDiscreteDynamicsWorld& world = bullet_.world;
    // Bullet takes the group and mask when a body is added, so it leaves the world here and is
    // added again below.
    if (rb.isInWorld()) world.removeRigidBody(&rb);
    // The compound points at the children's shapes without owning them, so it is emptied before
    // any of those are built again. Going from the end keeps the remaining indices unchanged.
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    if (refreshShapes)
        for (ColliderEntry* e : b.children)
            if (ShapeCache::Rescaled(*e)) shapes_.build(*e);
    btTransform bodyPose = PoseOf(r.transform());
    btTransform inverse = bodyPose.inverse();
    b.filter = {CollisionGroup::None, CollisionGroup::None};
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderEntry& e = *b.children[i];
        // The index must match the compound's order, as ColliderAt finds the collider by it.
        e.child = static_cast<int>(i);
        // Child poses are relative to the body: unrotated, with the body at x = 10 and the
        // collider at x = 12, the child sits at x = 2.
        b.compound->addChildShape(inverse * ColliderPose(*e.collider), e.shape.get());
        b.filter.group |= e.collider->filter().group;
        b.filter.mask |= e.collider->filter().mask;
    }
    PairFilter::Store(rb, b.filter);
    bool empty = b.children.empty();
    rb.setCollisionShape(empty ? static_cast<btCollisionShape*>(b.placeholder.get())
                               : b.compound.get());

    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    btVector3 inertia(0, 0, 0);
    float mass = 0.f;
    if (r.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        mass = r.mass();
        rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    rb.setCollisionFlags(flags);
    // Must follow setCollisionFlags: setMassProps sets or clears Bullet's static flag by mass, and
    // writing the older flags afterwards would undo that.
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
    int bodyFlags = rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    rb.setFlags(r.useGravity() ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);

    int group = r.isKinematic() ? kGroupKinematic : kGroupDynamic;
    int mask = r.isKinematic() ? kMaskFixed : kMaskSolid;
    // With mask 0 the body pairs with nothing but is still simulated, so it can fall and be
    // pushed.
    if (empty || !r.detectCollisions() || b.filter.mask == CollisionGroup::None) mask = 0;
    world.addRigidBody(&rb, group, mask);
    // The flag only stops Bullet from assigning world gravity; a value left from earlier has to be
    // zeroed here.
    if (!r.useGravity()) rb.setGravity(btVector3(0, 0, 0));
    // Bodies never sleep: kinematic ones would stop following their transform
    // and sleeping ones would leave trigger and contact reports stale.
    rb.forceActivationState(DISABLE_DEACTIVATION);
}

void BodyTable::setGravity(const Vec3& g) {
    bullet_.world.setGravity(ToBt(g));
    for (auto& [r, b] : bodies_)
        if (r->useGravity()) b->rb->setGravity(ToBt(g));
}

namespace {

// What a force mode applies: a force over the next step or an impulse at once.
struct Push {
    btVector3 amount;
    bool impulse;
};

// Mass is multiplied in where Bullet will divide it out: VelocityChange of 3 on a mass of 2000 is
// an impulse of 6000, which changes the speed by 3.
Push PushOf(const Vec3& force, ForceMode mode, float mass) {
    switch (mode) {
        case ForceMode::Acceleration:
            return {ToBt(force * mass), false};
        case ForceMode::Impulse:
            return {ToBt(force), true};
        case ForceMode::VelocityChange:
            return {ToBt(force * mass), true};
        case ForceMode::Force:
            break;
    }
    return {ToBt(force), false};
}

}  // namespace

void BodyTable::addForce(BodyEntry& b, const Vec3& force, ForceMode mode) {
    const Push push = PushOf(force, mode, b.body->mass());
    if (push.impulse) {
        b.rb->applyCentralImpulse(push.amount);
    } else {
        b.rb->applyCentralForce(push.amount);
    }
}

void BodyTable::addForceAtPosition(BodyEntry& b, const Vec3& force, const Vec3& point,
                                   ForceMode mode) {
    const Push push = PushOf(force, mode, b.body->mass());
    // Bullet expects the offset from the centre of mass along world axes, not the world point
    // itself.
    const btVector3 arm = ToBt(point) - b.rb->getCenterOfMassPosition();
    if (push.impulse) {
        b.rb->applyImpulse(push.amount, arm);
    } else {
        b.rb->applyForce(push.amount, arm);
    }
}

void BodyTable::addTorque(BodyEntry& b, const Vec3& torque) {
    b.rb->applyTorque(ToBt(torque));
}

}  // namespace hw::physics

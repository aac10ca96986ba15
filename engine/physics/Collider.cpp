/*
 * Keeps a collider's settings and passes its enabling, disabling, destruction and, while it is
 * live, changes of its settings on to the engine's PhysicsWorld.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hw {

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setFilter(const CollisionFilter& filter) {
    if (filter == filter_) return;
    filter_ = filter;
    shapeChanged();
}

// Starts at the collider's own object and climbs its parents. A body that is not live is passed
// over, so a live one further up can still own the collider.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* body = t->gameObject().getComponent<Rigidbody>())
            if (body->isActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(engine()).addCollider(*this);
}

// Pieces of a streamed world are hidden and shown again many times: a disabled
// collider stays registered, dormant, until it is destroyed.
void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(engine())) world->hideCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::Find(engine())) world->removeCollider(*this);
}

void Collider::shapeChanged() {
    // A change made while disabled is only stored: ColliderTable compares or rereads the settings
    // when a dormant collider is shown again.
    if (!isActiveAndEnabled()) return;
    if (PhysicsWorld* world = PhysicsWorld::Find(engine())) world->colliderChanged(*this);
}

}  // namespace hw

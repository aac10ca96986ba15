/*
 * Passes a step's trigger and collision events to the behaviours concerned, all triggers before
 * the first collision. For each event the listeners are collected as handles before any is called,
 * and each handle is checked again just before its call, since an earlier callback may have
 * disabled or destroyed that behaviour.
 */
#include "engine/physics/PhysicsCallbacks.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace hw::physics {
namespace {

// The behaviours that hear about a collider: its object's, then its body's object's.
std::vector<Handle<Behaviour>> Listeners(Collider& c) {
    std::vector<Handle<Behaviour>> out;
    for (Behaviour* b : c.gameObject().getComponents<Behaviour>())
        out.emplace_back(b);
    // A body on the collider's own object is skipped, or its behaviours would be told twice.
    if (Rigidbody* body = c.attachedRigidbody())
        if (&body->gameObject() != &c.gameObject())
            for (Behaviour* b : body->gameObject().getComponents<Behaviour>())
                out.emplace_back(b);
    return out;
}

void Tell(const Handle<Collider>& self, const Handle<Collider>& other, bool enter) {
    if (!self || !other) return;
    for (auto& listener : Listeners(*self)) {
        // Checked in each round, as the listener before may have destroyed the other collider,
        // which is passed by reference.
        if (!other) return;
        if (!listener || !listener->isActiveAndEnabled()) continue;
        Behaviour* b = listener.get();
        Collider* o = other.get();
        if (enter) {
            Engine::Guard(*b, "OnTriggerEnter", [b, o] { b->OnTriggerEnter(*o); });
        } else {
            Engine::Guard(*b, "OnTriggerExit", [b, o] { b->OnTriggerExit(*o); });
        }
    }
}

}  // namespace

void PhysicsCallbacks::Deliver(const std::vector<TriggerEvent>& triggers,
                               const std::vector<CollisionEvent>& collisions) {
    for (const auto& call : triggers) {
        // One trigger event serves both sides, so it is told once from each.
        Tell(call.a, call.b, call.enter);
        Tell(call.b, call.a, call.enter);
    }
    for (const auto& call : collisions) {
        // No mirrored call here: a collision event describes the contact from the side of `self`
        // alone.
        if (!call.self || !call.collision.collider) continue;
        for (auto& listener : Listeners(*call.self))
            if (listener && listener->isActiveAndEnabled()) {
                Behaviour* b = listener.get();
                Engine::Guard(*b, "OnCollisionEnter",
                              [b, &call] { b->OnCollisionEnter(call.collision); });
            }
    }
}

}  // namespace hw::physics

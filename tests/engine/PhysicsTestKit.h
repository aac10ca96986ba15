/*
 * Gives physics tests the tools to build a box, advance the world and read what the objects heard.
 * A test adds the recorder to an object, moves things, calls Step, then compares the recorded
 * calls by count or in order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace hw::testkit {

// Writes down every trigger and collision call its object receives.
class PhysicsRecorder : public Behaviour {
  public:
    struct Call {
        std::string kind;   // "enter", "exit", "collision"
        std::string other;  // the other collider's object name
    };
    // Mixes all kinds in order of arrival, so an index here need not match one in collisions,
    // which gets an entry for collision calls only.
    std::vector<Call> calls;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override {
        calls.push_back({"enter", other.gameObject().name()});
    }
    void OnTriggerExit(Collider& other) override {
        calls.push_back({"exit", other.gameObject().name()});
    }
    void OnCollisionEnter(const Collision& c) override {
        calls.push_back({"collision", c.gameObject ? c.gameObject->name() : "?"});
        collisions.push_back(c);
    }
    // An empty other matches calls from any object.
    int count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (const auto& c : calls)
            if (c.kind == kind && (other.empty() || c.other == other)) ++n;
        return n;
    }
};

// With a parent, at is relative to it; without one it is a world position.
inline GameObject& Box(Engine& e, const std::string& name, const Vec3& at, const Vec3& size,
                       bool trigger = false, Transform* parent = nullptr) {
    GameObject& o = e.createObject(name, parent);
    if (parent) {
        o.transform().setLocalPosition(at);
    } else {
        o.transform().setPosition(at);
    }
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
}

// The step length is fixed, so a speed of 15 covers 0.25 units per step.
inline void Step(Engine& e, int steps = 1) {
    for (int i = 0; i < steps; ++i)
        PhysicsWorld::Of(e).fixedStep(1.f / 60.f);
}

}  // namespace hw::testkit

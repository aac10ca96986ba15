/*
 * Turns registered hinge joints into Bullet constraints and takes them apart again as bodies come
 * and go. `add` just makes an entry and raises `waiting_`; `connectWaiting` later tries each entry
 * that has no constraint and leaves it as it is when a body is missing. A connected joint is also
 * listed in both body entries, which is how `release` finds what to let go of. A constraint refers
 * to both rigid bodies, so it has to be gone before either of them is destroyed.
 */
#include "engine/physics/JointTable.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/physics/BodyTable.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/TransformWatches.h"

namespace hw::physics {

// The body pointers are set only while `constraint` exists. Exactly one of `hinge` and `coupling`
// is set then; both are plain views of the object that `constraint` owns.
struct JointTable::Entry {
    HingeJoint* joint = nullptr;
    BodyEntry* own = nullptr;
    BodyEntry* connected = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;       // while both bodies are live
    btHingeConstraint* hinge = nullptr;                  // the constraint, when a plain hinge
    btGeneric6DofSpring2Constraint* coupling = nullptr;  // the constraint, when it tilts too
};

JointTable::JointTable(BulletWorld& bullet, const TransformWatches& watches,
                       const BodyTable& bodies)
    : bullet_(bullet), watches_(watches), bodies_(bodies) {}

JointTable::~JointTable() {
    // Bullet's world keeps raw pointers to its constraints, so each one is taken out before its
    // entry frees it.
    for (auto& [j, e] : joints_)
        if (e->constraint) bullet_.world.removeConstraint(e->constraint.get());
}

void JointTable::add(HingeJoint& j) {
    auto& e = joints_[&j];
    // Adding a joint twice keeps the entry and its constraint, so new settings take effect only if
    // the joint is removed first.
    if (!e) e = std::make_unique<Entry>();
    e->joint = &j;
    waiting_ = true;
}

void JointTable::remove(const HingeJoint& j) {
    auto it = joints_.find(&j);
    if (it == joints_.end()) return;
    disconnect(*it->second);
    joints_.erase(it);
}

void JointTable::disconnect(Entry& e) {
    if (!e.constraint) return;
    // Out of Bullet's world first, then freed; the other way round the world would hold a dangling
    // pointer.
    bullet_.world.removeConstraint(e.constraint.get());
    e.constraint.reset();
    e.hinge = nullptr;
    e.coupling = nullptr;
    for (BodyEntry* b : {e.own, e.connected})
        b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), e.joint), b->joints.end());
    e.own = e.connected = nullptr;
    // The joint may still be registered, as when one body left, so it gets another try at the next
    // `connectWaiting`.
    waiting_ = true;
}

void JointTable::release(BodyEntry& b) {
    // A copy, because `disconnect` erases from `b.joints` while this loop runs.
    std::vector<HingeJoint*> held = b.joints;
    for (HingeJoint* j : held)
        if (auto it = joints_.find(j); it != joints_.end()) disconnect(*it->second);
}

void JointTable::connectWaiting() {
    if (!waiting_) return;
    // A joint that fails to connect does not raise the flag again. It rests until a joint is
    // added, one is disconnected or `markWaiting` is called, so idle steps cost no search.
    waiting_ = false;
    for (auto& [j, e] : joints_)
        if (!e->constraint) connect(*e);
}

void JointTable::connect(Entry& e) {
    const HingeJoint& j = *e.joint;
    const TransformWatch* w = watches_.find(j.transform());
    BodyEntry* own = w ? w->body : nullptr;
    Rigidbody* other = j.connectedBody();
    BodyEntry* connected = other && other->isActiveAndEnabled() ? bodies_.find(*other) : nullptr;
    // Leaves the entry without a constraint, to be tried again later. A joint cannot tie a body to
    // itself.
    if (!own || !connected || own == connected) return;
    const Transform& t = j.transform();
    const btVector3 anchor = ToBt(t.transformPoint(j.anchor()));
    // Unit length is needed for the projection and the rotation matrices below.
    const btVector3 axis = ToBt(glm::normalize(t.transformDirection(j.axis())));
    // Gives the same world frame in each body's local space. The two coincide at the moment of
    // connecting, which is what makes the present pose angle 0.
    auto seenFromEach = [&](const btTransform& frame) {
        return std::pair{own->rb->getWorldTransform().inverse() * frame,
                         connected->rb->getWorldTransform().inverse() * frame};
    };
    if (j.tiltLimit() > 0.f) {
        // A frame with its y axis along the hinge and its x axis the side axis: turning
        // is the middle of the three rotations, kept off its +-90 degree singularity.
        btVector3 side = ToBt(t.transformDirection(math::Right));
        // Takes out the part along the hinge so that the two axes are square: with axis (0, 1, 0),
        // a side of (0.6, 0.8, 0) becomes (0.6, 0, 0), then (1, 0, 0) once normalized.
        side -= axis * side.dot(axis);
        btVector3 spare;
        // When the hinge runs along the side axis almost nothing is left to normalize, so any
        // direction square to the hinge serves.
        if (side.length2() < 1e-8f) btPlaneSpace1(axis, side, spare);
        side.normalize();
        // Side, hinge and z form a right-handed set, as (1, 0, 0), (0, 1, 0) and (0, 0, 1) do, so
        // the matrix is a pure rotation. It is given row by row, which puts the three axes in its
        // columns.
        const btVector3 z = side.cross(axis);
        const btTransform frame(btMatrix3x3(side.x(), axis.x(), z.x(), side.y(), axis.y(), z.y(),
                                            side.z(), axis.z(), z.z()),
                                anchor);
        auto [inOwn, inConnected] = seenFromEach(frame);
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*own->rb, *connected->rb, inOwn,
                                                                  inConnected, RO_XYZ);
        // Limits of -120 to 45 become -89 to 45; without limits the range is still -89 to 89.
        const float turnMin = j.useLimits() ? std::max(j.minAngle(), -89.f) : -89.f;
        const float turnMax = j.useLimits() ? std::min(j.maxAngle(), 89.f) : 89.f;
        const float tilt = glm::radians(j.tiltLimit());
        // Equal lower and upper limits lock a degree of freedom: here all three shifts, and below
        // the rotation about z.
        c->setLinearLowerLimit(btVector3(0.f, 0.f, 0.f));
        c->setLinearUpperLimit(btVector3(0.f, 0.f, 0.f));
        c->setAngularLowerLimit(btVector3(-tilt, glm::radians(turnMin), 0.f));
        c->setAngularUpperLimit(btVector3(tilt, glm::radians(turnMax), 0.f));
        e.coupling = c.get();
        e.constraint = std::move(c);
    } else {
        // One frame at the anchor, its z axis along the hinge, seen from each body.
        btVector3 x, y;
        // Yields two unit vectors square to the hinge and to each other, with x cross y along the
        // axis, so this frame is right-handed too.
        btPlaneSpace1(axis, x, y);
        const btTransform frame(
            btMatrix3x3(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z()),
            anchor);
        auto [inOwn, inConnected] = seenFromEach(frame);
        auto c = std::make_unique<btHingeConstraint>(*own->rb, *connected->rb, inOwn, inConnected);
        // Without this call Bullet's hinge turns freely.
        if (j.useLimits()) c->setLimit(glm::radians(j.minAngle()), glm::radians(j.maxAngle()));
        e.hinge = c.get();
        e.constraint = std::move(c);
    }
    bullet_.world.addConstraint(e.constraint.get(), true);  // the two bodies never collide
    e.own = own;
    e.connected = connected;
    // Both lists must name the joint, or `release` on one of the bodies would miss it.
    own->joints.push_back(e.joint);
    connected->joints.push_back(e.joint);
}

bool JointTable::connected(const HingeJoint& j) const {
    auto it = joints_.find(&j);
    return it != joints_.end() && it->second->constraint;
}

float JointTable::angle(const HingeJoint& j) const {
    auto it = joints_.find(&j);
    if (it == joints_.end() || !it->second->constraint) return 0.f;
    auto& e = *it->second;
    if (e.hinge) return glm::degrees(e.hinge->getHingeAngle());
    // `getAngle` returns a stored value, so it is worked out afresh from the current poses first.
    // Index 1 is the rotation about y, the hinge axis.
    e.coupling->calculateTransforms();
    return glm::degrees(e.coupling->getAngle(1));
}

size_t JointTable::connectedCount() const {
    size_t n = 0;
    for (auto& [j, e] : joints_)
        if (e->constraint) ++n;
    return n;
}

}  // namespace hw::physics

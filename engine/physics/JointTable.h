#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

class btGeneric6DofSpring2Constraint;
class btHingeConstraint;
class btTypedConstraint;

namespace hw {
class HingeJoint;
}

namespace hw::physics {

class BodyTable;
struct BodyEntry;
struct BulletWorld;
class TransformWatches;

// The hinge joints: each one a Bullet constraint while both its bodies are in the
// simulation. A body leaving lets go of its joints; they take hold again when both
// bodies are back.
class JointTable {
  public:
    JointTable(BulletWorld& bullet, const TransformWatches& watches, const BodyTable& bodies);
    ~JointTable();
    JointTable(const JointTable&) = delete;
    JointTable& operator=(const JointTable&) = delete;

    void add(HingeJoint& j);
    void remove(const HingeJoint& j);
    // Lets go of every joint that holds the body.
    void release(BodyEntry& b);
    // Joints try to take hold at the next `connectWaiting`.
    void markWaiting() { waiting_ = true; }
    // Called once the bodies' poses are current (at the end of a sync).
    void connectWaiting();

    bool connected(const HingeJoint& j) const;
    float angle(const HingeJoint& j) const;
    size_t connectedCount() const;

  private:
    struct Entry;
    void connect(Entry& e);
    void disconnect(Entry& e);

    BulletWorld& bullet_;
    const TransformWatches& watches_;
    const BodyTable& bodies_;
    std::unordered_map<const HingeJoint*, std::unique_ptr<Entry>> joints_;
    bool waiting_ = false;
};

}  // namespace hw::physics

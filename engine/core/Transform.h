#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace hw {

class GameObject;
class Transform;

// Told when a watched transform's world pose may have changed: it, a parent or its
// parent link changed. Lets an observer (the physics world) track moved objects
// without scanning every one of them.
class TransformWatcher {
  public:
    virtual void transformChanged(Transform& t) = 0;

  protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of a game object relative to its parent.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Moves this transform to the end of its parent's children: a UI object drawn
    // and hit last, over its siblings.
    void setAsLastSibling();
    Transform* root();

    // Re-parents; with `worldPositionStays` the world position, rotation and size are
    // kept. The object then follows the new parent's activation.
    void setParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        touch();
    }
    // The world size: the product of the scales up the chain (exact for uniform
    // scales and for rotations about the scaled axes, which is what the game uses).
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(math::Euler(e)); }

    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 right() const { return rotation() * math::Right; }
    Vec3 up() const { return rotation() * math::Up; }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
    // Turns by Euler angles about the object's own axes.
    void rotate(const Vec3& eulerDegrees) {
        setLocalRotation(localRotation_ * math::Euler(eulerDegrees));
    }
    // Turns the object about `axis` through `point` by `degrees`, moving and rotating it.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& up = math::Up);

    // Change stamps let observers (the physics world) find moved objects without
    // recomputing every pose: a stamp rises whenever this transform or, for
    // worldStamp, any of its parents changes.
    uint64_t stamp() const { return stamp_; }
    uint64_t worldStamp() const;

    // One watcher per transform; null stops watching. Changes reach the watchers of
    // this transform and of every watched transform below it.
    void setWatcher(TransformWatcher* watcher);
    TransformWatcher* watcher() const { return watcher_; }

  private:
    friend class GameObject;
    friend class Engine;
    void detachChild(Transform* child);
    void touch();
    void notifyWatchers();
    void countWatched(int delta);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.f};
    Quat localRotation_ = math::Identity();
    Vec3 localScale_{1.f};
    uint64_t stamp_ = 0;
    TransformWatcher* watcher_ = nullptr;
    // Watched transforms in this subtree (this one included): unwatched branches
    // are skipped when a change is passed down.
    int watchedBelow_ = 0;
};

}  // namespace hw

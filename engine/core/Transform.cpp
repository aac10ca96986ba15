/*
 * Stores only local position, rotation and scale, and computes world values by walking up the
 * parents on each call; the world setters convert back into the parent's space. Changes of pose or
 * parent end in touch, which takes a new stamp from the engine and tells the watchers in the
 * subtree. The watchedBelow_ counts let that walk skip branches without watchers, so they must be
 * kept right whenever a link or a watcher changes.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace hw {

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the link changes, because all three are computed through parent_.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        // The old ancestors lose the count of this whole subtree and the new ones gain it below.
        parent_->countWatched(-watchedBelow_);
        parent_->detachChild(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->countWatched(watchedBelow_);
    }
    if (worldPositionStays) {
        setPositionAndRotation(worldPos, worldRot);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.f);
        // An axis on which the parent's scale is 0 divides by 1 instead, which avoids infinities.
        // Otherwise a world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        auto safe = [](float s) { return s == 0.f ? 1.f : s; };
        localScale_ =
            worldScale / Vec3(safe(parentScale.x), safe(parentScale.y), safe(parentScale.z));
    }
    // Needed although the setters above touch too: localScale_ was written directly, and without
    // worldPositionStays nothing has been touched yet.
    touch();
    owner_->propagateActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::touch() {
    stamp_ = owner_->engine().nextTransformStamp();
    if (watchedBelow_ > 0) notifyWatchers();
}

void Transform::notifyWatchers() {
    if (watcher_) watcher_->transformChanged(*this);
    // A watcher must not add or remove children of the transforms being walked, as that would
    // invalidate this loop.
    for (Transform* c : children_)
        if (c->watchedBelow_ > 0) c->notifyWatchers();
}

void Transform::countWatched(int delta) {
    if (delta == 0) return;
    for (Transform* t = this; t; t = t->parent_)
        t->watchedBelow_ += delta;
}

void Transform::setWatcher(TransformWatcher* watcher) {
    // The count changes only between none and some; swapping one watcher for another leaves it
    // alone.
    if ((watcher_ != nullptr) != (watcher != nullptr)) countWatched(watcher ? 1 : -1);
    watcher_ = watcher;
}

// Takes the highest stamp up the chain, so a moved parent shows in its descendants without their
// own stamps being written.
uint64_t Transform::worldStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p->stamp_ > s) s = p->stamp_;
    return s;
}

void Transform::setAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // Moves this one to the end and keeps the order of the rest: A, B, C becomes B, C, A for A.
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return glm::normalize(parent_->rotation() * localRotation_);
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

void Transform::setRotation(const Quat& q) {
    Quat n = glm::normalize(q);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
    touch();
}

// Each setter touches, so watchers are told twice, the first time with the new position and the
// old rotation.
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    Vec3 local = localRotation_ * (p * localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(local) : local;
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    // Undoes transformPoint in reverse: the outermost parent first, then this transform's
    // translation, rotation and scale.
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(p) : p;
    Vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safe = [](float s) { return s == 0.f ? 1.f : s; };
    return v / Vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    Vec3 p = position();
    // Turns the offset from the pivot: half a turn about the y axis through the origin takes (1,
    // 0, 0) to (-1, 0, 0).
    setPosition(point + q * (p - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    setRotation(math::LookRotation(target - position(), up));
}

}  // namespace hw

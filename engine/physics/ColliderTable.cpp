#include "engine/physics/ColliderTable.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BodyTable.h"
#include "engine/physics/BulletCategories.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/ShapeCache.h"
#include "engine/physics/TransformWatches.h"

namespace hw::physics {

ColliderTable::ColliderTable(Engine& engine, BulletWorld& bullet, ShapeCache& shapes,
                             TransformWatches& watches, BodyTable& bodies)
    : engine_(engine), bullet_(bullet), shapes_(shapes), watches_(watches), bodies_(bodies) {}

ColliderTable::~ColliderTable() {
    for (auto& [c, e] : colliders_)
        if (e->inWorld && !e->markerLeaf) bullet_.world.removeCollisionObject(e->object.get());
}

ColliderEntry* ColliderTable::find(const Collider& c) const {
    auto it = colliders_.find(&c);
    return it == colliders_.end() ? nullptr : it->second.get();
}

void ColliderTable::add(Collider& c) {
    if (auto it = colliders_.find(&c); it != colliders_.end()) {
        if (it->second->dormant) wake(c, *it->second);
        return;
    }
    ++live_;
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.collider = &c;
    e.transform = &c.transform();
    e.body = watches_.bodyAbove(c);
    e.synced = engine_.transformStamp();
    colliders_.emplace(&c, std::move(owned));
    watches_.watch(*e.transform).colliders.push_back(&e);
    if (c.isTrigger() || !e.body) {
        // Bullet sees it at the next sync, wherever the object has moved by then.
        queue(e);
        if (e.body) e.body->carried.push_back(&e);
    } else {
        shapes_.build(e);
        e.body->children.push_back(&e);
        bodies_.rebuild(*e.body);
    }
}

void ColliderTable::queue(ColliderEntry& e) {
    e.pending = true;
    e.listIndex = pending_.size();
    pending_.push_back(&e);
}

// A dormant collider enabled again goes into the next batch as it is now; one
// that a body has since come to carry is registered afresh.
void ColliderTable::wake(Collider& c, ColliderEntry& e) {
    if (e.leaving) {
        stayOrLeave(e);
        if (e.inWorld) {
            e.dormant = false;
            ++live_;
            watches_.watch(*e.transform);
            return;
        }
    }
    if (watches_.bodyAbove(c)) {
        remove(c);
        add(c);
        return;
    }
    e.dormant = false;
    ++live_;
    watches_.watch(*e.transform);
    queue(e);
}

// A disabled static collider leaves Bullet but keeps its entry; body colliders
// (few, and part of their body's shape) are removed outright.
bool ColliderTable::hide(const Collider& c) {
    auto it = colliders_.find(&c);
    if (it == colliders_.end() || it->second->dormant) return false;
    ColliderEntry& e = *it->second;
    if (e.body) return remove(c);
    if (e.inWorld) {
        // Bullet hears of it at the next sync, unless it is shown again first.
        e.leaving = true;
        e.leavingIndex = leaving_.size();
        leaving_.push_back(&e);
    } else {
        unlist(e);
    }
    e.dormant = true;
    --live_;
    watches_.detachIfDormant(*e.transform);
    return true;
}

// A leaving collider shown again stays in Bullet where it is if it stands where it
// was (within a tenth of a millimetre: a piece parked and put back) as it was;
// otherwise it leaves now and goes in again with the next batch.
void ColliderTable::stayOrLeave(ColliderEntry& e) {
    stopLeaving(e);
    const btTransform now = ColliderPose(*e.collider);
    const btTransform& was = e.object->getWorldTransform();
    const bool stayed = now.getOrigin().distance2(was.getOrigin()) < 1e-8f &&
                        std::abs(now.getRotation().dot(was.getRotation())) > 1.f - 1e-7f;
    // What was set on it while it was off (a filter, the trigger flag) goes in afresh.
    const bool changed = e.listedTrigger != e.collider->isTrigger() ||
                         PairFilter::FilterOf(*e.object) != e.collider->filter();
    if (!stayed || changed || watches_.bodyAbove(*e.collider) || ShapeCache::Rescaled(e)) unlist(e);
}

// Takes the entry off the leaving list at once, whatever its length (a whole road
// hidden and shown again).
void ColliderTable::stopLeaving(ColliderEntry& e) {
    leaving_[e.leavingIndex] = leaving_.back();
    leaving_[e.leavingIndex]->leavingIndex = e.leavingIndex;
    leaving_.pop_back();
    e.leaving = false;
}

void ColliderTable::flushLeaving() {
    for (ColliderEntry* e : leaving_) {
        e->leaving = false;
        unlist(*e);
    }
    leaving_.clear();
}

// Takes the entry out of the pending batch, Bullet's world and the trigger list.
void ColliderTable::unlist(ColliderEntry& e) {
    if (e.pending) {
        pending_[e.listIndex] = pending_.back();
        pending_[e.listIndex]->listIndex = e.listIndex;
        pending_.pop_back();
        e.pending = false;
    }
    if (e.inWorld) {
        if (e.markerLeaf) {
            bullet_.markers.remove(e.markerLeaf);
            e.markerLeaf = nullptr;
            markers_.add(e.countedGroups, false);
        } else {
            bullet_.world.removeCollisionObject(e.object.get());
            fixedSolid_.add(e.countedGroups, false);
        }
        e.inWorld = false;
        fixedSight_.add(e.countedSight, false);
        e.countedGroups = e.countedSight = 0;
    }
    if (e.listedTrigger) {
        triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), &e), triggers_.end());
        e.listedTrigger = false;
    }
}

void ColliderTable::flushPending() {
    if (pending_.empty()) return;
    uint64_t now = engine_.transformStamp();
    // Built into Bullet's fixed tree together, as one balanced subtree.
    bullet_.broadphase.beginBatch();
    for (ColliderEntry* e : pending_) {
        e->pending = false;
        // A woken collider keeps its shape unless its size or kind changed meanwhile.
        if (!e->shape || e->kind != e->collider->shape().kind || ShapeCache::Rescaled(*e))
            shapes_.build(*e);
        addOwnObject(*e);
        e->synced = now;
    }
    bullet_.broadphase.endBatch();
    std::vector<std::pair<btDbvtVolume, void*>> markers;
    markers.reserve(markerBatch_.size());
    for (ColliderEntry* e : markerBatch_)
        markers.emplace_back(MarkerVolume(*e), e);
    const std::vector<btDbvtNode*> leaves =
        FixedFirstBroadphase::InsertMany(bullet_.markers, markers);
    for (size_t i = 0; i < markerBatch_.size(); ++i)
        markerBatch_[i]->markerLeaf = leaves[i];
    markerBatch_.clear();
    pending_.clear();
}

void ColliderTable::addOwnObject(ColliderEntry& e) {
    e.listedTrigger = e.collider->isTrigger();
    if (e.listedTrigger) triggers_.push_back(&e);
    if (!e.object) e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setWorldTransform(ColliderPose(*e.collider));
    e.object->setUserPointer(&e);
    e.object->setUserIndex(kColliderObject);
    PairFilter::Store(*e.object, e.collider->filter());
    const int flags = e.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool touches = e.collider->filter().mask != CollisionGroup::None;
    if (e.collider->isTrigger()) {
        e.object->setCollisionFlags(flags | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        bullet_.world.addCollisionObject(e.object.get(), kGroupTrigger, 0);
    } else if (!touches && !e.body) {
        // A marker goes into the markers' tree with the rest of its batch; it needs no
        // pairs at all.
        e.object->setCollisionFlags(flags);
        markerBatch_.push_back(&e);
    } else {
        e.object->setCollisionFlags(flags);
        bullet_.world.addCollisionObject(e.object.get(), kGroupStatic, touches ? kMaskFixed : 0);
    }
    e.inWorld = true;
    if (!e.body) {
        (e.collider->isTrigger() ? e.countedSight : e.countedGroups) =
            e.collider->isTrigger() ? e.collider->filter().mask : e.collider->filter().group;
        (IsMarker(e) ? markers_ : fixedSolid_).add(e.countedGroups, true);
        fixedSight_.add(e.countedSight, true);
    }
    // Asleep, the simulation leaves the object's box alone; sync() moves it.
    e.object->forceActivationState(ISLAND_SLEEPING);
}

btDbvtVolume MarkerVolume(const ColliderEntry& e) {
    btVector3 lo, hi;
    e.shape->getAabb(e.object->getWorldTransform(), lo, hi);
    return btDbvtVolume::FromMM(lo, hi);
}

void ColliderTable::GroupCount::add(CollisionMask bits, bool up) {
    for (; bits; bits &= bits - 1) {
        const int bit = std::countr_zero(bits);
        const CollisionMask g = CollisionMask{1} << bit;
        size_t& n = count[static_cast<size_t>(bit)];
        n = up ? n + 1 : n - 1;
        groups = n ? groups | g : groups & ~g;
    }
}

bool ColliderTable::remove(const Collider& c) {
    auto it = colliders_.find(&c);
    if (it == colliders_.end()) return false;
    ColliderEntry& e = *it->second;
    if (!e.dormant) --live_;
    if (e.leaving) stopLeaving(e);
    unlist(e);
    if (TransformWatch* w = watches_.find(*e.transform)) {
        auto& mine = w->colliders;
        mine.erase(std::remove(mine.begin(), mine.end(), &e), mine.end());
        watches_.unwatchIfEmpty(*e.transform);
    }
    if (e.body) {
        auto& carried = e.body->carried;
        carried.erase(std::remove(carried.begin(), carried.end(), &e), carried.end());
        auto& children = e.body->children;
        auto child = std::find(children.begin(), children.end(), &e);
        if (child != children.end()) {
            children.erase(child);
            bodies_.rebuild(*e.body);
        }
    }
    colliders_.erase(it);
    return true;
}

void ColliderTable::reregister(Collider& c) {
    remove(c);
    add(c);
}

void ColliderTable::adopt(GameObject& root) {
    std::vector<Collider*> below;
    root.getComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (auto it = colliders_.find(c); it != colliders_.end() && !it->second->dormant) {
            remove(*c);
            add(*c);
        }
}

}  // namespace hw::physics

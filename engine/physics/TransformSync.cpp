/*
 * Carries poses both ways between the scene's transforms and Bullet. pushMoved takes the dirty
 * watches and, for what they hold, moves the Bullet object, rebuilds the body, or returns the
 * collider to the caller because its size changed. pullBodies writes the poses of non-kinematic
 * bodies back to their transforms. Both rely on the synced stamp of an entry: a transform with no
 * newer stamp counts as already matched, which keeps pulled poses from being pushed again.
 */
#include "engine/physics/TransformSync.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/BodyTable.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ShapeCache.h"
#include "engine/physics/TransformWatches.h"

namespace hw::physics {
namespace {

// The newest change of `t` and its parents below `stop`.
uint64_t StampBelow(const Transform& t, const Transform& stop) {
    // Leaves out `stop` itself, so a body's own move does not look like a move of its child; gives
    // 0 when `t` is `stop`.
    uint64_t s = 0;
    for (const Transform* p = &t; p && p != &stop; p = p->parent())
        s = std::max(s, p->stamp());
    return s;
}

}  // namespace

TransformSync::TransformSync(Engine& engine, BulletWorld& bullet, TransformWatches& watches,
                             BodyTable& bodies)
    : engine_(engine), bullet_(bullet), watches_(watches), bodies_(bodies) {}

std::vector<Collider*> TransformSync::pushMoved() {
    std::vector<Collider*> rescaled;
    watches_.takeDirty(changed_);
    std::vector<ColliderEntry*>& moved = moved_;
    std::vector<BodyEntry*>& movedBodies = movedBodies_;
    std::vector<BodyEntry*>& rebuilt = rebuilt_;
    moved.clear();
    movedBodies.clear();
    rebuilt.clear();
    for (TransformWatch* w : changed_) {
        w->dirty = false;
        moved.insert(moved.end(), w->colliders.begin(), w->colliders.end());
        if (w->body) movedBodies.push_back(w->body);
    }
    btDiscreteDynamicsWorld& world = bullet_.world;
    uint64_t now = engine_.transformStamp();
    for (ColliderEntry* e : moved) {
        if (e->dormant || e->pending) continue;  // posed when they go into Bullet
        if (!e->object) {
            // A child of a body's compound: only a move against the body matters.
            BodyEntry* b = e->body;
            if (b && StampBelow(*e->transform, b->body->transform()) > b->synced)
                rebuilt.push_back(b);
            continue;
        }
        if (e->transform->worldStamp() <= e->synced) continue;
        // Set before the scale test, so a rescaled collider is returned once and then left to the
        // caller; its pose is not pushed here.
        e->synced = now;
        if (ShapeCache::Rescaled(*e)) {
            rescaled.push_back(e->collider);
            continue;
        }
        e->object->setWorldTransform(ColliderPose(*e->collider));
        // Markers stand in a tree of their own, so their box is updated there and not through the
        // world.
        if (e->markerLeaf) {
            btDbvtVolume box = MarkerVolume(*e);
            bullet_.markers.update(e->markerLeaf, box);
        } else {
            world.updateSingleAabb(e->object.get());
        }
    }
    for (BodyEntry* b : movedBodies) {
        const Transform& t = b->body->transform();
        if (t.worldStamp() <= b->synced) continue;
        bool resized = false;
        for (ColliderEntry* e : b->children)
            resized = resized || ShapeCache::Rescaled(*e);
        if (resized) {
            rebuilt.push_back(b);
            continue;
        }
        b->synced = now;
        b->rb->setWorldTransform(PoseOf(t));
        // A kinematic body keeps its former interpolation pose, because Bullet measures such a
        // body's velocity from that pose to the new one.
        if (!b->body->isKinematic()) b->rb->setInterpolationWorldTransform(PoseOf(t));
        if (b->rb->isInWorld()) world.updateSingleAabb(b->rb.get());
    }
    // A body is queued once for each child that moved, and again if resized; sorting brings the
    // repeats together so that it is rebuilt once.
    std::sort(rebuilt.begin(), rebuilt.end());
    rebuilt.erase(std::unique(rebuilt.begin(), rebuilt.end()), rebuilt.end());
    for (BodyEntry* b : rebuilt) {
        b->synced = now;
        bodies_.rebuild(*b, true);
    }
    return rescaled;
}

// A body below another one (a trailer under its truck) is written after it, so
// that its own simulated pose is what stays; none of these writes count as moves
// by hand.
void TransformSync::pullBodies() {
    std::vector<std::pair<int, BodyEntry*>> dynamic;
    for (auto& [r, b] : bodies_.all()) {
        if (r->isKinematic()) continue;
        int depth = 0;
        for (const Transform* p = r->transform().parent(); p; p = p->parent())
            ++depth;
        dynamic.emplace_back(depth, b.get());
    }
    // Shallowest first: a truck at depth 0 is written before its trailer at depth 1, whose write
    // then undoes the shift its parent's move gave it.
    std::sort(dynamic.begin(), dynamic.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, b] : dynamic) {
        const btTransform& pose = b->rb->getWorldTransform();
        b->body->transform().setPositionAndRotation(ToVec(pose.getOrigin()),
                                                    ToQuat(pose.getRotation()));
    }
    // Read after the last write, so that the stamp covers all of them, including the moves that
    // parents pass on to bodies below.
    uint64_t now = engine_.transformStamp();
    for (auto& [depth, b] : dynamic)
        b->synced = now;
}

}  // namespace hw::physics

#include "engine/physics/RayCaster.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/BodyTable.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeOverlap.h"

namespace hw::physics {
namespace {

// Whether the ray (from `from`, with Bullet's inverse direction and length) crosses a
// body's box.
bool Crosses(const btVector3& lo, const btVector3& hi, const btVector3& from,
             const btVector3& inverse, float lambdaMax) {
    float enter = 0.f, exit = lambdaMax;
    for (int i = 0; i < 3; ++i) {
        float t1 = (lo[i] - from[i]) * inverse[i];
        float t2 = (hi[i] - from[i]) * inverse[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
    }
    return enter <= exit;
}

// Whether `o` is `root` or stands below it.
bool Under(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Whether a point, in the collider's own frame, lies inside it.
bool Contains(const ColliderEntry& e, const btVector3& local) {
    const float eps = 1e-5f;
    if (e.kind == ColliderShape::Kind::Sphere) return local.length() <= e.radius + eps;
    return std::abs(local.x()) <= e.halfExtents.x + eps &&
           std::abs(local.y()) <= e.halfExtents.y + eps &&
           std::abs(local.z()) <= e.halfExtents.z + eps;
}

// Distance along the unit ray (`o`, `d` in the collider's own frame) to the collider's
// surface, with the outward normal there in the world.
bool Intersect(const ColliderEntry& e, const btTransform& pose, const btVector3& o,
               const btVector3& d, float maxDistance, float& distance, Vec3& normal) {
    if (e.kind == ColliderShape::Kind::Sphere) {
        float b = o.dot(d);
        float c = o.length2() - e.radius * e.radius;
        float disc = b * b - c;
        if (disc < 0.f) return false;
        float t = -b - std::sqrt(disc);
        if (t < 0.f || t > maxDistance) return false;
        distance = t;
        normal = ToVec(pose.getBasis() * (o + d * t).normalized());
        return true;
    }
    float enter = 0.f, exit = maxDistance;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        float h = e.halfExtents[i];
        if (std::abs(d[i]) < 1e-8f) {
            if (std::abs(o[i]) > h) return false;
            continue;
        }
        float t1 = (-h - o[i]) / d[i], t2 = (h - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0.f ? -1.f : 1.f;
    distance = enter;
    normal = ToVec(pose.getBasis() * n);
    return true;
}

// Walks a tree of boxes depth first as Bullet's own walks do (the second child before
// the first), calling `leaf` on each leaf whose box passes `meets` with all its parents.
template <class Meets, class Leaf>
void WalkTree(const btDbvt& tree, std::vector<const btDbvtNode*>& stack, Meets meets, Leaf leaf) {
    if (!tree.m_root) return;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!meets(node->volume)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            leaf(node);
        }
    }
}

const btCollisionObject* ObjectOf(const btDbvtNode* broadphaseLeaf) {
    return static_cast<const btCollisionObject*>(
        static_cast<const btBroadphaseProxy*>(broadphaseLeaf->data)->m_clientObject);
}

}  // namespace

// One ray as the trees are walked for it: Bullet's inverse direction, signs and length,
// the very numbers its own ray walk tests the boxes with.
struct RayCaster::Walk {
    Vec3 origin;
    Vec3 dir;  // unit
    float maxDistance;
    btVector3 from, to;
    btVector3 inverse;
    unsigned int signs[3];
    float lambdaMax;
    const btCollisionObject* ignored = nullptr;
    bool bodiesOnly = false;

    Walk(const Ray& ray, const BodyTable& bodies, const ColliderTable& colliders)
        : origin(ray.origin),
          dir(ray.direction / glm::length(ray.direction)),
          maxDistance(std::min(ray.maxDistance, PhysicsWorld::kMaxRayLength)),
          from(ToBt(origin)),
          to(ToBt(origin + dir * maxDistance)) {
        const btVector3 unit = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = unit[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / unit[i];
            signs[i] = inverse[i] < 0.f;
        }
        lambdaMax = unit.dot(to - from);
        if (ray.ignore)
            if (BodyEntry* b = bodies.find(*ray.ignore)) ignored = b->rb.get();
        // A ray that sees nothing fixed meets bodies alone: a box test on each of the few
        // in the world stands in for a walk down the tree of the whole scene.
        bodiesOnly = !(ray.sees & colliders.fixedGroups());
    }

    bool crosses(const btDbvtVolume& box) const {
        // As Bullet's walk has it, with a ray of no thickness.
        const btVector3 bounds[2] = {box.Mins() - btVector3(0.f, 0.f, 0.f),
                                     box.Maxs() - btVector3(0.f, 0.f, 0.f)};
        btScalar tmin = 1.f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax);
    }
};

RayCaster::RayCaster(BulletWorld& bullet, const BodyTable& bodies, const ColliderTable& colliders)
    : bullet_(bullet), bodies_(bodies), colliders_(colliders) {}

bool RayCaster::Accepts(const Ray& ray) {
    const float length = glm::length(ray.direction);
    // Written as "not greater" so that a NaN length is refused along with a tiny one.
    if (!Finite(ray.origin) || !Finite(ray.direction) || !(length > 1e-6f)) {
        Log::Warning(
            "Ray cast ignored: the origin and the direction must be finite and the "
            "direction not zero");
        return false;
    }
    return ray.maxDistance > 0.f;  // NaN too
}

void RayCaster::crossed(const Walk& walk, const Ray& ray) const {
    // Markers are looked for only by the rays that see them.
    if (ray.sees & colliders_.markerGroups())
        WalkTree(
            bullet_.markers, stack_, [&](const btDbvtVolume& box) { return walk.crosses(box); },
            [&](const btDbvtNode* leaf) {
                candidates_.push_back(static_cast<ColliderEntry*>(leaf->data)->object.get());
            });
    if (walk.bodiesOnly) {
        for (const auto& [r, b] : bodies_.all()) {
            const btBroadphaseProxy* proxy = b->rb->getBroadphaseHandle();
            if (proxy && b->rb.get() != walk.ignored &&
                Crosses(proxy->m_aabbMin, proxy->m_aabbMax, walk.from, walk.inverse,
                        walk.lambdaMax))
                candidates_.push_back(b->rb.get());
        }
        return;
    }
    // The moving objects' tree, then the fixed ones'.
    for (const btDbvt& tree : bullet_.broadphase.m_sets)
        WalkTree(
            tree, stack_, [&](const btDbvtVolume& box) { return walk.crosses(box); },
            [&](const btDbvtNode* leaf) {
                const btCollisionObject* o = ObjectOf(leaf);
                if (o != walk.ignored) candidates_.push_back(o);
            });
}

void RayCaster::meeting(const btDbvtVolume& box) const {
    leaves_.clear();
    for (const btDbvt& tree : bullet_.broadphase.m_sets)
        WalkTree(
            tree, stack_, [&](const btDbvtVolume& node) { return Intersect(node, box); },
            [&](const btDbvtNode* leaf) { leaves_.push_back(leaf); });
}

void RayCaster::meet(const Ray& ray, const Walk& walk) const {
    found_.clear();
    const btVector3 origin = ToBt(walk.origin), dir = ToBt(walk.dir);
    auto consider = [&](ColliderEntry* e) {
        // A ray does not hit the collider it starts in (nor one it starts on).
        if (!e || e->collider->isTrigger() || !(e->collider->filter().group & ray.sees)) return;
        if (ray.past && Under(e->collider->gameObject(), *ray.past)) return;
        const btTransform pose = ShapePose(*e);
        const btVector3 o = pose.invXform(origin);
        if (Contains(*e, o)) return;
        const btVector3 d = pose.getBasis().transpose() * dir;
        Found f{0.f, Vec3(0.f), e};
        if (Intersect(*e, pose, o, d, walk.maxDistance, f.distance, f.normal)) found_.push_back(f);
    };
    for (const btCollisionObject* o : candidates_) {
        if (o->getUserIndex() == kColliderObject) {
            consider(static_cast<ColliderEntry*>(o->getUserPointer()));
        } else if (o->getUserIndex() == kBodyObject) {
            for (ColliderEntry* e : static_cast<BodyEntry*>(o->getUserPointer())->children)
                consider(e);
        }
    }
    std::sort(found_.begin(), found_.end(),
              [](const Found& a, const Found& b) { return a.distance < b.distance; });
}

RaycastHit RayCaster::HitOf(const Found& found, const Walk& walk) {
    RaycastHit hit;
    hit.collider = Handle<Collider>(found.entry->collider);
    hit.gameObject = Handle<GameObject>(&found.entry->collider->gameObject());
    hit.distance = found.distance;
    hit.normal = found.normal;
    hit.point = walk.origin + walk.dir * found.distance;
    return hit;
}

std::optional<RaycastHit> RayCaster::castFirst(const Ray& ray) const {
    const Walk walk(ray, bodies_, colliders_);
    candidates_.clear();
    crossed(walk, ray);
    meet(ray, walk);
    if (found_.empty()) return std::nullopt;
    return HitOf(found_.front(), walk);
}

std::vector<RaycastHit> RayCaster::cast(const Ray& ray) const {
    const Walk walk(ray, bodies_, colliders_);
    candidates_.clear();
    crossed(walk, ray);
    meet(ray, walk);
    std::vector<RaycastHit> hits;
    const size_t n = ray.nearestOnly ? std::min<size_t>(found_.size(), 1) : found_.size();
    hits.reserve(n);
    for (size_t i = 0; i < n; ++i)
        hits.push_back(HitOf(found_[i], walk));
    return hits;
}

void RayCaster::castNearest(std::span<const Ray> rays,
                            std::vector<std::optional<RaycastHit>>& hits) const {
    hits.assign(rays.size(), std::nullopt);
    std::vector<Walk> walks;
    walks.reserve(rays.size());
    // A box around every ray that walks the broadphase, a little larger than their ends
    // span, so that no box a ray crosses is missed by the rounding of its ends.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    bool walked = false;
    for (const Ray& ray : rays) {
        const Walk& walk = walks.emplace_back(ray, bodies_, colliders_);
        if (walk.bodiesOnly) continue;
        walked = true;
        lo.setMin(walk.from);
        lo.setMin(walk.to);
        hi.setMax(walk.from);
        hi.setMax(walk.to);
    }
    if (walked) {
        const btVector3 margin(0.01f, 0.01f, 0.01f);
        meeting(btDbvtVolume::FromMM(lo - margin, hi + margin));
    }
    for (size_t i = 0; i < rays.size(); ++i) {
        const Ray& ray = rays[i];
        const Walk& walk = walks[i];
        candidates_.clear();
        if (walk.bodiesOnly || (ray.sees & colliders_.markerGroups())) {
            crossed(walk, ray);
        } else {
            // The leaves met stand in the order the ray's own walk would meet them.
            for (const btDbvtNode* leaf : leaves_) {
                const btCollisionObject* o = ObjectOf(leaf);
                if (o != walk.ignored && walk.crosses(leaf->volume)) candidates_.push_back(o);
            }
        }
        meet(ray, walk);
        if (!found_.empty()) hits[i] = HitOf(found_.front(), walk);
    }
}

}  // namespace hw::physics

#include "engine/physics/RayCaster.h"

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

// Gathers the objects whose boxes the ray crosses; the shapes are tested exactly
// afterwards, because Bullet's convex ray test loses precision (and even misses)
// on boxes hundreds of metres long, such as roads.
struct RayCandidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> found;
    const btCollisionObject* ignored = nullptr;

    RayCandidates(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.f;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o != ignored) found.push_back(o);
        return true;
    }
};

// Whether the ray of `ray` (from `from`) crosses a box, as Bullet's tree walk tests a node.
bool Crosses(const btVector3& lo, const btVector3& hi, const btVector3& from,
             const btBroadphaseRayCallback& ray) {
    float enter = 0.f, exit = ray.m_lambda_max;
    for (int i = 0; i < 3; ++i) {
        float t1 = (lo[i] - from[i]) * ray.m_rayDirectionInverse[i];
        float t2 = (hi[i] - from[i]) * ray.m_rayDirectionInverse[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
    }
    return enter <= exit;
}

// Whether a world point lies inside the collider.
bool Contains(const ColliderEntry& e, const Vec3& worldPoint) {
    btVector3 local = ShapePose(e).invXform(ToBt(worldPoint));
    const float eps = 1e-5f;
    if (e.kind == ColliderShape::Kind::Sphere) return local.length() <= e.radius + eps;
    return std::abs(local.x()) <= e.halfExtents.x + eps &&
           std::abs(local.y()) <= e.halfExtents.y + eps &&
           std::abs(local.z()) <= e.halfExtents.z + eps;
}

// Distance along the unit ray to the collider's surface, with the outward normal there.
bool Intersect(const ColliderEntry& e, const Vec3& origin, const Vec3& dir, float maxDistance,
               float& distance, Vec3& normal) {
    btTransform pose = ShapePose(e);
    btVector3 o = pose.invXform(ToBt(origin));
    btVector3 d = pose.getBasis().transpose() * ToBt(dir);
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

}  // namespace

RayCaster::RayCaster(BulletWorld& bullet, const BodyTable& bodies, const ColliderTable& colliders)
    : bullet_(bullet), bodies_(bodies), colliders_(colliders) {}

bool RayCaster::Accepts(const Ray& ray) {
    const float length = glm::length(ray.direction);
    if (!Finite(ray.origin) || !Finite(ray.direction) || !(length > 1e-6f)) {
        Log::Warning(
            "Ray cast ignored: the origin and the direction must be finite and the "
            "direction not zero");
        return false;
    }
    return ray.maxDistance > 0.f;  // NaN too
}

std::vector<RaycastHit> RayCaster::cast(const Ray& ray) const {
    std::vector<RaycastHit> hits;
    const Vec3& origin = ray.origin;
    const float maxDistance = std::min(ray.maxDistance, PhysicsWorld::kMaxRayLength);
    const Vec3 dir = ray.direction / glm::length(ray.direction);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * maxDistance);
    RayCandidates candidates(from, to);
    if (ray.ignore)
        if (BodyEntry* b = bodies_.find(*ray.ignore)) candidates.ignored = b->rb.get();
    // A ray that sees nothing fixed meets bodies alone: a box test on each of the few
    // in the world stands in for a walk down the tree of the whole scene.
    const bool bodiesOnly = !(ray.sees & colliders_.fixedGroups());
    // Markers are looked for only by the rays that see them.
    if (ray.sees & colliders_.markerGroups()) {
        struct Markers : btDbvt::ICollide {
            std::vector<const btCollisionObject*>& found;
            explicit Markers(std::vector<const btCollisionObject*>& f) : found(f) {}
            void Process(const btDbvtNode* leaf) override {
                found.push_back(static_cast<ColliderEntry*>(leaf->data)->object.get());
            }
        } markers(candidates.found);
        const btDbvt& tree = bullet_.markers;
        tree.rayTestInternal(tree.m_root, from, to, candidates.m_rayDirectionInverse,
                             candidates.m_signs, candidates.m_lambda_max, btVector3(0.f, 0.f, 0.f),
                             btVector3(0.f, 0.f, 0.f), markerStack_, markers);
    }
    if (bodiesOnly) {
        for (const auto& [r, b] : bodies_.all()) {
            const btBroadphaseProxy* proxy = b->rb->getBroadphaseHandle();
            if (proxy && b->rb.get() != candidates.ignored &&
                Crosses(proxy->m_aabbMin, proxy->m_aabbMax, from, candidates))
                candidates.found.push_back(b->rb.get());
        }
    } else {
        bullet_.broadphase.rayTest(from, to, candidates);
    }
    auto consider = [&](ColliderEntry* e) {
        // A ray does not hit the collider it starts in (nor one it starts on).
        if (!e || e->collider->isTrigger() || !(e->collider->filter().group & ray.sees) ||
            Contains(*e, origin))
            return;
        RaycastHit hit;
        if (!Intersect(*e, origin, dir, maxDistance, hit.distance, hit.normal)) return;
        hit.collider = Handle<Collider>(e->collider);
        hit.gameObject = Handle<GameObject>(&e->collider->gameObject());
        hit.point = origin + dir * hit.distance;
        hits.push_back(std::move(hit));
    };
    for (const btCollisionObject* o : candidates.found) {
        if (o->getUserIndex() == kColliderObject) {
            consider(static_cast<ColliderEntry*>(o->getUserPointer()));
        } else if (o->getUserIndex() == kBodyObject) {
            for (ColliderEntry* e : static_cast<BodyEntry*>(o->getUserPointer())->children)
                consider(e);
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    if (ray.nearestOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

}  // namespace hw::physics

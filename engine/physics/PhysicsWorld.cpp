#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"

namespace hw {
namespace {

// Which kind of entry a Bullet object's user pointer holds.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

// Collision groups: static and kinematic objects never collide with each other,
// triggers take part in no pairs at all (their overlaps are tested by hand).
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kMaskSolid = btBroadphaseProxy::AllFilter ^ kGroupTrigger;
constexpr int kMaskFixed = kMaskSolid ^ kGroupStatic ^ kGroupKinematic;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The product of the local scales up the hierarchy; rotated non-uniform scales
// are not representable by a box and are taken axis by axis.
Vec3 WorldScale(const Transform& t) {
    Vec3 s{1.f};
    for (const Transform* p = &t; p; p = p->parent())
        s *= glm::abs(p->localScale());
    return s;
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Bullet puts every new object into its tree of moving objects and a frame later
// moves those that stayed put into its tree of fixed ones: a shown road would be
// inserted twice, once in the frame after it appears and again in the next one.
// Static colliders and trigger volumes go straight into the fixed tree instead; one
// that moves later goes over to the moving tree as Bullet's own would.
class FixedFirstBroadphase : public btDbvtBroadphase {
  public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override {
        if (group != kGroupStatic && group != kGroupTrigger)
            return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask,
                                                 dispatcher);
        auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
            btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
        proxy->stage = STAGECOUNT;
        proxy->m_uniqueId = ++m_gid;
        if (batching_) {
            proxy->leaf = nullptr;
            batch_.push_back(proxy);
        } else {
            proxy->leaf = m_sets[1].insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
        }
        btDbvtProxy*& fixed = m_stageRoots[STAGECOUNT];
        proxy->links[0] = nullptr;
        proxy->links[1] = fixed;
        if (fixed) fixed->links[0] = proxy;
        fixed = proxy;
        // Bullet tidies the fixed tree a little each frame after it grows.
        m_fixedleft = m_sets[1].m_leaves;
        return proxy;
    }

    // Between these, fixed objects wait; at the end they are built into one balanced
    // subtree in a single top-down pass and hung under the fixed tree's root, which
    // costs far less than walking the tree once per object. Nothing may query or
    // remove them in between.
    void beginBatch() { batching_ = true; }
    void endBatch() {
        batching_ = false;
        // A few go in one by one, where they fit best: every grafted subtree adds a
        // level at the top of the tree, which only whole pieces are worth.
        if (batch_.size() < kMinGraft) {
            for (btDbvtProxy* proxy : batch_)
                proxy->leaf = m_sets[1].insert(
                    btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
            batch_.clear();
            return;
        }
        std::vector<Item> leaves;
        leaves.reserve(batch_.size());
        for (btDbvtProxy* proxy : batch_) {
            btDbvtNode* leaf = NewNode();
            leaf->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
            leaf->childs[1] = nullptr;
            leaf->data = proxy;
            proxy->leaf = leaf;
            leaves.push_back({leaf->volume.Center(), leaf});
        }
        btDbvt& tree = m_sets[1];
        btDbvtNode* sub = Build(leaves.data(), leaves.data() + leaves.size());
        if (!tree.m_root) {
            tree.m_root = sub;
        } else {
            btDbvtNode* top = NewNode();
            Merge(tree.m_root->volume, sub->volume, top->volume);
            top->childs[0] = tree.m_root;
            top->childs[1] = sub;
            tree.m_root->parent = top;
            sub->parent = top;
            tree.m_root = top;
        }
        tree.m_leaves += static_cast<int>(batch_.size());
        m_fixedleft = tree.m_leaves;
        batch_.clear();
    }

  private:
    // Bullet frees its tree nodes with btAlignedFree: they are made the same way.
    static btDbvtNode* NewNode() {
        auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
        node->parent = nullptr;
        node->childs[0] = node->childs[1] = nullptr;
        return node;
    }

    struct Item {
        btVector3 centre;
        btDbvtNode* leaf;
    };

    // A subtree over [first, last), split at the median along its longest axis.
    static btDbvtNode* Build(Item* first, Item* last) {
        if (last - first == 1) return first->leaf;
        btVector3 lo = first->centre, hi = first->centre;
        for (Item* i = first + 1; i != last; ++i) {
            lo.setMin(i->centre);
            hi.setMax(i->centre);
        }
        const int axis = (hi - lo).maxAxis();
        Item* mid = first + (last - first) / 2;
        std::nth_element(first, mid, last, [axis](const Item& a, const Item& b) {
            return a.centre[axis] < b.centre[axis];
        });
        btDbvtNode* node = NewNode();
        node->childs[0] = Build(first, mid);
        node->childs[1] = Build(mid, last);
        node->childs[0]->parent = node;
        node->childs[1]->parent = node;
        Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
        return node;
    }

    static constexpr size_t kMinGraft = 32;
    bool batching_ = false;
    std::vector<btDbvtProxy*> batch_;
};

}  // namespace

struct PhysicsWorld::Impl {
    struct BodyEntry;
    struct ColliderEntry;

    // What the world keeps on one watched transform: the colliders and the body on
    // its object. A change marks it dirty once until the next sync.
    struct Watch : TransformWatcher {
        Impl* impl = nullptr;
        std::vector<ColliderEntry*> colliders;
        BodyEntry* body = nullptr;
        bool dirty = false;
        bool attached = false;  // the transform reports to it
        bool empty() const { return colliders.empty() && !body; }
        void transformChanged(Transform&) override {
            if (dirty) return;
            dirty = true;
            impl->dirty.push_back(this);
        }
    };

    struct ColliderEntry {
        Collider* collider = nullptr;
        BodyEntry* body = nullptr;
        ColliderShape::Kind kind = ColliderShape::Kind::Box;
        Vec3 halfExtents{0.f};                    // scaled
        float radius = 0.f;                       // scaled
        std::shared_ptr<btCollisionShape> shape;  // shared by every collider of this size
        // Static colliders and triggers have an object of their own; a rigid body's
        // solid colliders are children of its compound shape instead.
        std::unique_ptr<btCollisionObject> object;
        int child = -1;
        uint64_t synced = 0;
        const Transform* transform = nullptr;
        size_t listIndex = 0;        // in `pending` while waiting to be added
        bool pending = false;        // not in Bullet yet: added in one batch at the next sync
        bool listedTrigger = false;  // in `triggers`
        bool inWorld = false;        // `object` is in Bullet's world
        // A disabled static collider keeps its entry, watch and Bullet object, so
        // that showing it again costs no allocation of ours: only Bullet's proxy.
        bool dormant = false;
        // Dormant but still in Bullet until the next sync: a piece hidden and shown
        // again within one frame (a city behind the truck as it leaves) costs nothing.
        bool leaving = false;
        size_t leavingIndex = 0;  // in `leavingList` while leaving
    };

    struct BodyEntry {
        Rigidbody* body = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btSphereShape> placeholder;  // stands in while there are no children
        std::unique_ptr<btRigidBody> rb;
        std::vector<ColliderEntry*> children;  // by compound child index
        std::vector<ColliderEntry*> carried;   // triggers that move with the body
        uint64_t synced = 0;
        Vec3 velocityBeforeStep{0.f};
        std::vector<HingeJoint*> joints;  // joints that hold this body
    };

    struct JointEntry {
        HingeJoint* joint = nullptr;
        BodyEntry* own = nullptr;
        BodyEntry* connected = nullptr;
        std::unique_ptr<btTypedConstraint> constraint;       // while both bodies are live
        btHingeConstraint* hinge = nullptr;                  // the constraint, when a plain hinge
        btGeneric6DofSpring2Constraint* coupling = nullptr;  // the constraint, when it tilts too
    };

    using Pair = std::pair<const Collider*, const Collider*>;

    Engine& engine;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    FixedFirstBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies;
    // Colliders enabled since the last sync, added to Bullet together at their final pose.
    std::vector<ColliderEntry*> pending;
    // Colliders disabled since the last sync, taken out of Bullet at its start.
    std::vector<ColliderEntry*> leavingList;
    // Trigger volumes with an object of their own (static or carried by a body).
    std::vector<ColliderEntry*> triggers;
    std::unordered_map<const Transform*, std::unique_ptr<Watch>> watches;
    std::vector<Watch*> dirty;
    // Emptied watches still listed in `dirty`, freed at the next sync.
    std::vector<std::unique_ptr<Watch>> retired;
    using ShapeKey = std::tuple<int, float, float, float>;
    std::map<ShapeKey, std::weak_ptr<btCollisionShape>> shapeCache;
    std::unordered_map<const HingeJoint*, std::unique_ptr<JointEntry>> joints;
    bool jointsWaiting = false;
    std::set<Pair> triggerPairs;
    std::set<Pair> contactPairs;
    uint64_t lastSync = 0;

    explicit Impl(Engine& e) : engine(e) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // New and moved objects find their pairs in the next step's tree-against-tree
        // pass instead of one tree query each: a shown road adds thousands at once.
        broadphase.m_deferedcollide = true;
        // Static objects are moved by hand only; their boxes are refreshed then.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& [j, e] : joints)
            if (e->constraint) world.removeConstraint(e->constraint.get());
        for (auto& [t, w] : watches)
            const_cast<Transform*>(t)->setWatcher(nullptr);
        for (auto& [c, e] : colliders)
            if (e->inWorld) world.removeCollisionObject(e->object.get());
        for (auto& [b, e] : bodies)
            world.removeRigidBody(e->rb.get());
    }

    static Pair MakePair(const Collider* a, const Collider* b) {
        return a < b ? Pair{a, b} : Pair{b, a};
    }

    // The nearest live body in the simulation on the collider's object or a parent.
    BodyEntry* findBody(const Collider& c) {
        if (bodies.empty()) return nullptr;
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            auto it = watches.find(t);
            if (it != watches.end() && it->second->body) return it->second->body;
        }
        return nullptr;
    }

    // Watches ----------------------------------------------------------------

    Watch& watchOf(const Transform& t) {
        auto& w = watches[&t];
        if (!w) {
            w = std::make_unique<Watch>();
            w->impl = this;
        }
        if (!w->attached) {
            w->attached = true;
            const_cast<Transform&>(t).setWatcher(w.get());
        }
        return *w;
    }

    // A watch whose colliders are all dormant stops listening, so that parking and
    // laying out hidden pieces costs nothing here; waking one listens again.
    void detachIfDormant(const Transform& t) {
        auto it = watches.find(&t);
        if (it == watches.end() || it->second->body || !it->second->attached) return;
        for (const ColliderEntry* e : it->second->colliders)
            if (!e->dormant) return;
        it->second->attached = false;
        const_cast<Transform&>(t).setWatcher(nullptr);
    }

    void unwatchIfEmpty(const Transform& t) {
        auto it = watches.find(&t);
        if (it == watches.end() || !it->second->empty()) return;
        const_cast<Transform&>(t).setWatcher(nullptr);
        if (it->second->dirty) retired.push_back(std::move(it->second));
        watches.erase(it);
    }

    // Shapes -----------------------------------------------------------------

    void buildShape(ColliderEntry& e) {
        ColliderShape s = e.collider->shape();
        Vec3 scale = WorldScale(e.collider->transform());
        e.kind = s.kind;
        if (s.kind == ColliderShape::Kind::Box) {
            e.halfExtents = glm::max(s.halfExtents * scale, Vec3(1e-4f));
            e.shape = sharedShape({0, e.halfExtents.x, e.halfExtents.y, e.halfExtents.z}, [&] {
                auto box = std::make_unique<btBoxShape>(ToBt(e.halfExtents));
                // The default margin would round thin boxes off.
                float smallest = std::min({e.halfExtents.x, e.halfExtents.y, e.halfExtents.z});
                if (smallest < 0.04f) box->setMargin(smallest * 0.5f);
                return std::unique_ptr<btCollisionShape>(std::move(box));
            });
        } else {
            e.radius = std::max(s.radius * std::max({scale.x, scale.y, scale.z}), 1e-4f);
            e.shape = sharedShape({1, e.radius, 0.f, 0.f}, [&] {
                return std::unique_ptr<btCollisionShape>(std::make_unique<btSphereShape>(e.radius));
            });
        }
    }

    // One Bullet shape per size: worlds repeat the same few boxes and spheres.
    template <class Make>
    std::shared_ptr<btCollisionShape> sharedShape(const ShapeKey& key, Make make) {
        auto& slot = shapeCache[key];
        if (auto shape = slot.lock()) return shape;
        std::shared_ptr<btCollisionShape> shape(make());
        slot = shape;
        if (shapeCache.size() > 2 * liveShapeKinds + 64) pruneShapes();
        return shape;
    }

    void pruneShapes() {
        for (auto it = shapeCache.begin(); it != shapeCache.end();)
            it = it->second.expired() ? shapeCache.erase(it) : std::next(it);
        liveShapeKinds = shapeCache.size();
    }
    size_t liveShapeKinds = 0;
    size_t liveColliders = 0;

    // The collider's shape pose in world space (its centre offset included).
    static btTransform ColliderPose(const Collider& c) {
        const Transform& t = c.transform();
        return btTransform(ToBt(t.rotation()), ToBt(t.transformPoint(c.center())));
    }

    btTransform shapePose(const ColliderEntry& e) const {
        if (e.object) return e.object->getWorldTransform();
        return e.body->rb->getWorldTransform() * e.body->compound->getChildTransform(e.child);
    }

    // Whether a world point lies inside the collider.
    bool contains(const ColliderEntry& e, const Vec3& worldPoint) const {
        btVector3 local = shapePose(e).invXform(ToBt(worldPoint));
        const float eps = 1e-5f;
        if (e.kind == ColliderShape::Kind::Sphere) return local.length() <= e.radius + eps;
        return std::abs(local.x()) <= e.halfExtents.x + eps &&
               std::abs(local.y()) <= e.halfExtents.y + eps &&
               std::abs(local.z()) <= e.halfExtents.z + eps;
    }

    // Colliders --------------------------------------------------------------

    void addCollider(Collider& c) {
        if (auto it = colliders.find(&c); it != colliders.end()) {
            if (it->second->dormant) wake(c, *it->second);
            return;
        }
        ++liveColliders;
        auto owned = std::make_unique<ColliderEntry>();
        ColliderEntry& e = *owned;
        e.collider = &c;
        e.transform = &c.transform();
        e.body = findBody(c);
        e.synced = engine.transformStamp();
        colliders.emplace(&c, std::move(owned));
        watchOf(*e.transform).colliders.push_back(&e);
        if (c.isTrigger() || !e.body) {
            // Bullet sees it at the next sync, wherever the object has moved by then.
            e.pending = true;
            e.listIndex = pending.size();
            pending.push_back(&e);
            if (e.body) e.body->carried.push_back(&e);
        } else {
            buildShape(e);
            e.body->children.push_back(&e);
            rebuildBody(*e.body);
        }
    }

    // A dormant collider enabled again goes into the next batch as it is now; one
    // that a body has since come to carry is registered afresh.
    void wake(Collider& c, ColliderEntry& e) {
        if (e.leaving) {
            stayOrLeave(e);
            if (e.inWorld) {
                e.dormant = false;
                ++liveColliders;
                watchOf(*e.transform);
                return;
            }
        }
        if (findBody(c)) {
            removeCollider(c, false);
            addCollider(c);
            return;
        }
        e.dormant = false;
        ++liveColliders;
        watchOf(*e.transform);
        e.pending = true;
        e.listIndex = pending.size();
        pending.push_back(&e);
    }

    // A disabled static collider leaves Bullet but keeps its entry; body colliders
    // (few, and part of their body's shape) are removed outright.
    void hideCollider(const Collider& c) {
        auto it = colliders.find(&c);
        if (it == colliders.end() || it->second->dormant) return;
        ColliderEntry& e = *it->second;
        if (e.body) {
            removeCollider(c, true);
            return;
        }
        if (e.inWorld) {
            // Bullet hears of it at the next sync, unless it is shown again first.
            e.leaving = true;
            e.leavingIndex = leavingList.size();
            leavingList.push_back(&e);
        } else {
            unlist(e);
        }
        e.dormant = true;
        --liveColliders;
        detachIfDormant(*e.transform);
        forget(c);
    }

    // A leaving collider shown again stays in Bullet where it is if it stands where it
    // was (within a tenth of a millimetre: a piece parked and put back) in the same
    // shape; otherwise it leaves now and goes in again with the next batch.
    void stayOrLeave(ColliderEntry& e) {
        stopLeaving(e);
        const btTransform now = ColliderPose(*e.collider);
        const btTransform& was = e.object->getWorldTransform();
        const bool stayed = now.getOrigin().distance2(was.getOrigin()) < 1e-8f &&
                            std::abs(now.getRotation().dot(was.getRotation())) > 1.f - 1e-7f;
        if (!stayed || findBody(*e.collider) || rescaledShape(e)) unlist(e);
    }

    // Takes the entry off the leaving list at once, whatever its length (a whole road
    // hidden and shown again).
    void stopLeaving(ColliderEntry& e) {
        leavingList[e.leavingIndex] = leavingList.back();
        leavingList[e.leavingIndex]->leavingIndex = e.leavingIndex;
        leavingList.pop_back();
        e.leaving = false;
    }

    // Takes the colliders hidden since the last sync (and not shown again) out of Bullet.
    void flushLeaving() {
        for (ColliderEntry* e : leavingList) {
            e->leaving = false;
            unlist(*e);
        }
        leavingList.clear();
    }

    // Takes the entry out of the pending batch, Bullet's world and the trigger list.
    void unlist(ColliderEntry& e) {
        if (e.pending) {
            pending[e.listIndex] = pending.back();
            pending[e.listIndex]->listIndex = e.listIndex;
            pending.pop_back();
            e.pending = false;
        }
        if (e.inWorld) {
            world.removeCollisionObject(e.object.get());
            e.inWorld = false;
        }
        if (e.listedTrigger) {
            triggers.erase(std::remove(triggers.begin(), triggers.end(), &e), triggers.end());
            e.listedTrigger = false;
        }
    }

    // Adds the colliders enabled since the last sync to Bullet.
    void flushPending() {
        if (pending.empty()) return;
        uint64_t now = engine.transformStamp();
        // Built into Bullet's fixed tree together, as one balanced subtree.
        broadphase.beginBatch();
        for (ColliderEntry* e : pending) {
            e->pending = false;
            // A woken collider keeps its shape unless its size or kind changed meanwhile.
            if (!e->shape || e->kind != e->collider->shape().kind || rescaledShape(*e))
                buildShape(*e);
            addOwnObject(*e);
            e->synced = now;
        }
        broadphase.endBatch();
        pending.clear();
    }

    void addOwnObject(ColliderEntry& e) {
        e.listedTrigger = e.collider->isTrigger();
        if (e.listedTrigger) triggers.push_back(&e);
        if (!e.object) e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setWorldTransform(ColliderPose(*e.collider));
        e.object->setUserPointer(&e);
        e.object->setUserIndex(kColliderObject);
        const int flags =
            e.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (e.collider->isTrigger()) {
            e.object->setCollisionFlags(flags | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(e.object.get(), kGroupTrigger, 0);
        } else {
            e.object->setCollisionFlags(flags);
            world.addCollisionObject(e.object.get(), kGroupStatic, kMaskFixed);
        }
        e.inWorld = true;
        // Asleep, the simulation leaves the object's box alone; sync() moves it.
        e.object->forceActivationState(ISLAND_SLEEPING);
    }

    // Removes the collider; with `forgetPairs` it also leaves its trigger and
    // contact pairs without reporting a leave.
    void removeCollider(const Collider& c, bool forgetPairs) {
        auto it = colliders.find(&c);
        if (it == colliders.end()) return;
        ColliderEntry& e = *it->second;
        if (!e.dormant) --liveColliders;
        if (e.leaving) stopLeaving(e);
        unlist(e);
        if (auto w = watches.find(e.transform); w != watches.end()) {
            auto& mine = w->second->colliders;
            mine.erase(std::remove(mine.begin(), mine.end(), &e), mine.end());
            unwatchIfEmpty(*e.transform);
        }
        if (e.body) {
            auto& carried = e.body->carried;
            carried.erase(std::remove(carried.begin(), carried.end(), &e), carried.end());
            auto& children = e.body->children;
            auto child = std::find(children.begin(), children.end(), &e);
            if (child != children.end()) {
                children.erase(child);
                rebuildBody(*e.body);
            }
        }
        colliders.erase(it);
        if (forgetPairs) forget(c);
    }

    void forget(const Collider& c) {
        for (auto* pairs : {&triggerPairs, &contactPairs})
            for (auto p = pairs->begin(); p != pairs->end();)
                p = (p->first == &c || p->second == &c) ? pairs->erase(p) : std::next(p);
    }

    // Bodies -----------------------------------------------------------------

    void addBody(Rigidbody& r) {
        if (bodies.count(&r)) return;
        auto owned = std::make_unique<BodyEntry>();
        BodyEntry& b = *owned;
        b.body = &r;
        b.compound = std::make_unique<btCompoundShape>();
        b.placeholder = std::make_unique<btSphereShape>(0.01f);
        btRigidBody::btRigidBodyConstructionInfo info(r.mass(), nullptr, b.placeholder.get());
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setWorldTransform(PoseOf(r.transform()));
        b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
        b.rb->setUserPointer(&b);
        b.rb->setUserIndex(kBodyObject);
        b.synced = engine.transformStamp();
        bodies.emplace(&r, std::move(owned));
        watchOf(r.transform()).body = &b;
        rebuildBody(b);
        b.rb->setLinearVelocity(ToBt(r.velocity_));
        b.rb->setAngularVelocity(ToBt(r.angularVelocity_));
        adoptColliders(r.gameObject());
        jointsWaiting = true;
    }

    // Colliders below a new or removed body change owner: register them again.
    void adoptColliders(GameObject& root) {
        std::vector<Collider*> below;
        root.getComponentsInChildren<Collider>(below);
        for (Collider* c : below)
            if (auto it = colliders.find(c); it != colliders.end() && !it->second->dormant) {
                removeCollider(*c, false);
                addCollider(*c);
            }
    }

    void removeBody(Rigidbody& r) {
        auto it = bodies.find(&r);
        if (it == bodies.end()) return;
        BodyEntry& b = *it->second;
        r.velocity_ = ToVec(b.rb->getLinearVelocity());
        r.angularVelocity_ = ToVec(b.rb->getAngularVelocity());
        std::vector<Collider*> owned;
        for (auto* e : b.children)
            owned.push_back(e->collider);
        for (auto* e : b.carried)
            owned.push_back(e->collider);
        for (Collider* c : owned)
            removeCollider(*c, false);
        disconnectJoints(b);
        world.removeRigidBody(b.rb.get());
        if (auto w = watches.find(&r.transform()); w != watches.end()) {
            w->second->body = nullptr;
            unwatchIfEmpty(r.transform());
            detachIfDormant(r.transform());
        }
        bodies.erase(it);
        for (Collider* c : owned)
            addCollider(*c);
    }

    // Puts the body's children, mass and flags into Bullet again; with
    // `refreshShapes` the children's shapes follow their objects' scales first.
    void rebuildBody(BodyEntry& b, bool refreshShapes = false) {
        const Rigidbody& r = *b.body;
        btRigidBody& rb = *b.rb;
        if (rb.isInWorld()) world.removeRigidBody(&rb);
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        if (refreshShapes)
            for (ColliderEntry* e : b.children)
                if (rescaledShape(*e)) buildShape(*e);
        btTransform bodyPose = PoseOf(r.transform());
        btTransform inverse = bodyPose.inverse();
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderEntry& e = *b.children[i];
            e.child = static_cast<int>(i);
            b.compound->addChildShape(inverse * ColliderPose(*e.collider), e.shape.get());
        }
        bool empty = b.children.empty();
        rb.setCollisionShape(empty ? static_cast<btCollisionShape*>(b.placeholder.get())
                                   : b.compound.get());

        int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        btVector3 inertia(0, 0, 0);
        float mass = 0.f;
        if (r.isKinematic()) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            mass = r.mass();
            rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        rb.setCollisionFlags(flags);
        rb.setMassProps(mass, inertia);
        rb.updateInertiaTensor();
        int bodyFlags = rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        rb.setFlags(r.useGravity() ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);

        int group = r.isKinematic() ? kGroupKinematic : kGroupDynamic;
        int mask = r.isKinematic() ? kMaskFixed : kMaskSolid;
        if (empty || !r.detectCollisions()) mask = 0;
        world.addRigidBody(&rb, group, mask);
        if (!r.useGravity()) rb.setGravity(btVector3(0, 0, 0));
        // Bodies never sleep: kinematic ones would stop following their transform
        // and sleeping ones would leave trigger and contact reports stale.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    }

    BodyEntry* bodyOf(const Rigidbody& r) const {
        auto it = bodies.find(&r);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    // Moved objects ----------------------------------------------------------

    // Brings Bullet up to date: colliders enabled since the last call, then the
    // objects whose transforms changed (only those: the watches list them).
    void sync() {
        flushLeaving();
        flushPending();
        if (dirty.empty()) {
            connectJoints();
            return;
        }
        std::vector<Watch*> changed;
        changed.swap(dirty);
        std::vector<ColliderEntry*> moved;
        std::vector<BodyEntry*> movedBodies;
        for (Watch* w : changed) {
            w->dirty = false;
            moved.insert(moved.end(), w->colliders.begin(), w->colliders.end());
            if (w->body) movedBodies.push_back(w->body);
        }
        uint64_t now = engine.transformStamp();
        std::vector<Collider*> rescaled;
        std::vector<BodyEntry*> rebuilt;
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
            e->synced = now;
            if (rescaledShape(*e)) {
                rescaled.push_back(e->collider);
                continue;
            }
            e->object->setWorldTransform(ColliderPose(*e->collider));
            world.updateSingleAabb(e->object.get());
        }
        for (BodyEntry* b : movedBodies) {
            const Transform& t = b->body->transform();
            if (t.worldStamp() <= b->synced) continue;
            bool resized = false;
            for (ColliderEntry* e : b->children)
                resized = resized || rescaledShape(*e);
            if (resized) {
                rebuilt.push_back(b);
                continue;
            }
            b->synced = now;
            b->rb->setWorldTransform(PoseOf(t));
            if (!b->body->isKinematic()) b->rb->setInterpolationWorldTransform(PoseOf(t));
            if (b->rb->isInWorld()) world.updateSingleAabb(b->rb.get());
        }
        std::sort(rebuilt.begin(), rebuilt.end());
        rebuilt.erase(std::unique(rebuilt.begin(), rebuilt.end()), rebuilt.end());
        for (BodyEntry* b : rebuilt) {
            b->synced = now;
            rebuildBody(*b, true);
        }
        for (Collider* c : rescaled)
            reregister(*c);
        flushPending();
        retired.clear();
        connectJoints();
    }

    // Joints -----------------------------------------------------------------

    void addJoint(HingeJoint& j) {
        auto& e = joints[&j];
        if (!e) e = std::make_unique<JointEntry>();
        e->joint = &j;
        jointsWaiting = true;
    }

    void removeJoint(const HingeJoint& j) {
        auto it = joints.find(&j);
        if (it == joints.end()) return;
        disconnect(*it->second);
        joints.erase(it);
    }

    void disconnect(JointEntry& e) {
        if (!e.constraint) return;
        world.removeConstraint(e.constraint.get());
        e.constraint.reset();
        e.hinge = nullptr;
        e.coupling = nullptr;
        for (BodyEntry* b : {e.own, e.connected})
            b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), e.joint),
                            b->joints.end());
        e.own = e.connected = nullptr;
        jointsWaiting = true;
    }

    // A body leaving the simulation lets go of its joints; they take hold again
    // when both bodies are back.
    void disconnectJoints(BodyEntry& b) {
        std::vector<HingeJoint*> held = b.joints;
        for (HingeJoint* j : held)
            if (auto it = joints.find(j); it != joints.end()) disconnect(*it->second);
    }

    // Called once the bodies' poses are current (at the end of a sync).
    void connectJoints() {
        if (!jointsWaiting) return;
        jointsWaiting = false;
        for (auto& [j, e] : joints)
            if (!e->constraint) connect(*e);
    }

    void connect(JointEntry& e) {
        const HingeJoint& j = *e.joint;
        BodyEntry* own = nullptr;
        if (auto w = watches.find(&j.transform()); w != watches.end()) own = w->second->body;
        Rigidbody* other = j.connectedBody();
        BodyEntry* connected = other && other->isActiveAndEnabled() ? bodyOf(*other) : nullptr;
        if (!own || !connected || own == connected) return;
        const Transform& t = j.transform();
        const btVector3 anchor = ToBt(t.transformPoint(j.anchor()));
        const btVector3 axis = ToBt(glm::normalize(t.transformDirection(j.axis())));
        auto seenFromEach = [&](const btTransform& frame) {
            return std::pair{own->rb->getWorldTransform().inverse() * frame,
                             connected->rb->getWorldTransform().inverse() * frame};
        };
        if (j.tiltLimit() > 0.f) {
            // A frame with its y axis along the hinge and its x axis the side axis: turning
            // is the middle of the three rotations, kept off its +-90 degree singularity.
            btVector3 side = ToBt(t.transformDirection(math::Right));
            side -= axis * side.dot(axis);
            btVector3 spare;
            if (side.length2() < 1e-8f) btPlaneSpace1(axis, side, spare);
            side.normalize();
            const btVector3 z = side.cross(axis);
            const btTransform frame(btMatrix3x3(side.x(), axis.x(), z.x(), side.y(), axis.y(),
                                                z.y(), side.z(), axis.z(), z.z()),
                                    anchor);
            auto [inOwn, inConnected] = seenFromEach(frame);
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*own->rb, *connected->rb,
                                                                      inOwn, inConnected, RO_XYZ);
            const float turnMin = j.useLimits() ? std::max(j.minAngle(), -89.f) : -89.f;
            const float turnMax = j.useLimits() ? std::min(j.maxAngle(), 89.f) : 89.f;
            const float tilt = glm::radians(j.tiltLimit());
            c->setLinearLowerLimit(btVector3(0.f, 0.f, 0.f));
            c->setLinearUpperLimit(btVector3(0.f, 0.f, 0.f));
            c->setAngularLowerLimit(btVector3(-tilt, glm::radians(turnMin), 0.f));
            c->setAngularUpperLimit(btVector3(tilt, glm::radians(turnMax), 0.f));
            e.coupling = c.get();
            e.constraint = std::move(c);
        } else {
            // One frame at the anchor, its z axis along the hinge, seen from each body.
            btVector3 x, y;
            btPlaneSpace1(axis, x, y);
            const btTransform frame(
                btMatrix3x3(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z()),
                anchor);
            auto [inOwn, inConnected] = seenFromEach(frame);
            auto c =
                std::make_unique<btHingeConstraint>(*own->rb, *connected->rb, inOwn, inConnected);
            if (j.useLimits()) c->setLimit(glm::radians(j.minAngle()), glm::radians(j.maxAngle()));
            e.hinge = c.get();
            e.constraint = std::move(c);
        }
        world.addConstraint(e.constraint.get(), true);  // the two bodies never collide
        e.own = own;
        e.connected = connected;
        own->joints.push_back(e.joint);
        connected->joints.push_back(e.joint);
    }

    // The newest change of `t` and its parents below `stop`.
    static uint64_t StampBelow(const Transform& t, const Transform& stop) {
        uint64_t s = 0;
        for (const Transform* p = &t; p && p != &stop; p = p->parent())
            s = std::max(s, p->stamp());
        return s;
    }

    // Whether the object's scale changed the shape's size.
    static bool rescaledShape(const ColliderEntry& e) {
        ColliderShape s = e.collider->shape();
        Vec3 scale = WorldScale(e.collider->transform());
        if (s.kind == ColliderShape::Kind::Box)
            return glm::length(glm::max(s.halfExtents * scale, Vec3(1e-4f)) - e.halfExtents) >
                   1e-6f;
        float r = std::max(s.radius * std::max({scale.x, scale.y, scale.z}), 1e-4f);
        return std::abs(r - e.radius) > 1e-6f;
    }

    void reregister(Collider& c) {
        removeCollider(c, false);
        addCollider(c);
    }

    // Dynamic bodies hand their new pose to their transforms.
    // A body below another one (a trailer under its truck) is written after it, so
    // that its own simulated pose is what stays; none of these writes count as moves
    // by hand.
    void writeBack() {
        std::vector<std::pair<int, BodyEntry*>> dynamic;
        for (auto& [r, b] : bodies) {
            if (r->isKinematic()) continue;
            int depth = 0;
            for (const Transform* p = r->transform().parent(); p; p = p->parent())
                ++depth;
            dynamic.emplace_back(depth, b.get());
        }
        std::sort(dynamic.begin(), dynamic.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [depth, b] : dynamic) {
            const btTransform& pose = b->rb->getWorldTransform();
            b->body->transform().setPositionAndRotation(ToVec(pose.getOrigin()),
                                                        ToQuat(pose.getRotation()));
        }
        uint64_t now = engine.transformStamp();
        for (auto& [depth, b] : dynamic)
            b->synced = now;
    }

    // Queries ----------------------------------------------------------------

    ColliderEntry* colliderAt(const btCollisionObject* o, int childIndex) const {
        if (!o) return nullptr;
        if (o->getUserIndex() == kColliderObject)
            return static_cast<ColliderEntry*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyObject) return nullptr;
        auto* b = static_cast<BodyEntry*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
        return b->children[childIndex];
    }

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

    // Distance along the unit ray to the collider's surface, with the outward normal there.
    bool intersect(const ColliderEntry& e, const Vec3& origin, const Vec3& dir, float maxDistance,
                   float& distance, Vec3& normal) const {
        btTransform pose = shapePose(e);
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

    std::vector<RaycastHit> cast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 bool nearestOnly, const Rigidbody* ignore = nullptr) {
        std::vector<RaycastHit> hits;
        float length = glm::length(direction);
        if (!Finite(origin) || !Finite(direction) || !(length > 1e-6f)) {
            Log::Warning(
                "Ray cast ignored: the origin and the direction must be finite and the "
                "direction not zero");
            return hits;
        }
        if (!(maxDistance > 0.f)) return hits;  // NaN too
        maxDistance = std::min(maxDistance, kMaxRayLength);
        sync();
        Vec3 dir = direction / length;
        btVector3 from = ToBt(origin);
        btVector3 to = ToBt(origin + dir * maxDistance);
        RayCandidates candidates(from, to);
        if (ignore)
            if (BodyEntry* b = bodyOf(*ignore)) candidates.ignored = b->rb.get();
        broadphase.rayTest(from, to, candidates);
        auto consider = [&](ColliderEntry* e) {
            // A ray does not hit the collider it starts in (nor one it starts on).
            if (!e || e->collider->isTrigger() || contains(*e, origin)) return;
            RaycastHit hit;
            if (!intersect(*e, origin, dir, maxDistance, hit.distance, hit.normal)) return;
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
        if (nearestOnly && hits.size() > 1) hits.resize(1);
        return hits;
    }

    // Triggers ---------------------------------------------------------------

    struct CandidateCollector : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };

    // Records the shapes of the second object that really overlap the first.
    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* other;
        std::vector<int> children;  // child indices of `other` that overlap (-1: whole)
        explicit OverlapCollector(const btCollisionObject* o) : other(o) {}
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > 0.f) return 0.f;
            children.push_back(w0->getCollisionObject() == other ? index0 : index1);
            (void)w1;
            return 0.f;
        }
    };

    static bool Blocked(const BodyEntry* b) { return b && !b->body->detectCollisions(); }

    void testTrigger(ColliderEntry& e, const btCollisionObject* o, std::set<Pair>& now) {
        if (o == e.object.get()) return;
        if (o->getUserIndex() == kColliderObject) {
            auto* other = static_cast<ColliderEntry*>(o->getUserPointer());
            if (!e.body && !other->body) return;  // neither side moves
            if (Blocked(other->body) || (e.body && other->body == e.body)) return;
            OverlapCollector overlap(o);
            world.contactPairTest(e.object.get(), const_cast<btCollisionObject*>(o), overlap);
            if (!overlap.children.empty()) now.insert(MakePair(e.collider, other->collider));
        } else if (o->getUserIndex() == kBodyObject) {
            auto* b = static_cast<BodyEntry*>(o->getUserPointer());
            if (b == e.body || b->children.empty() || Blocked(b)) return;
            OverlapCollector overlap(o);
            world.contactPairTest(e.object.get(), const_cast<btCollisionObject*>(o), overlap);
            for (int child : overlap.children)
                if (ColliderEntry* hit = colliderAt(o, child))
                    now.insert(MakePair(e.collider, hit->collider));
        }
    }

    // Every pair needs something that moves with a body, so the search starts from
    // those few: each body's box finds the static volumes around it, and each volume
    // carried by a body looks around itself. Static colliders cost nothing here.
    std::set<Pair> findTriggerPairs() {
        std::set<Pair> now;
        for (auto& [r, b] : bodies) {
            if (b->children.empty() || Blocked(b.get())) continue;
            const btBroadphaseProxy* proxy = b->rb->getBroadphaseHandle();
            if (!proxy) continue;
            CandidateCollector candidates;
            broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, candidates);
            for (const btCollisionObject* o : candidates.found) {
                if (o->getUserIndex() != kColliderObject) continue;
                auto* v = static_cast<ColliderEntry*>(o->getUserPointer());
                if (v->collider->isTrigger() && !v->body) testTrigger(*v, b->rb.get(), now);
            }
        }
        for (ColliderEntry* e : triggers) {
            if (!e->body || Blocked(e->body)) continue;
            const btBroadphaseProxy* proxy = e->object->getBroadphaseHandle();
            CandidateCollector candidates;
            broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, candidates);
            for (const btCollisionObject* o : candidates.found)
                testTrigger(*e, o, now);
        }
        return now;
    }

    // Contacts ---------------------------------------------------------------

    struct ContactStart {
        Pair pair;
        std::vector<btManifoldPoint> points;
        const btCollisionObject* first;  // object of pair.first
    };

    std::vector<ContactStart> findContactStarts() {
        std::map<Pair, ContactStart> now;
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                ColliderEntry* a = colliderAt(m->getBody0(), p.m_index0);
                ColliderEntry* b = colliderAt(m->getBody1(), p.m_index1);
                if (!a || !b || a == b) continue;
                Pair key = MakePair(a->collider, b->collider);
                auto& start = now[key];
                start.pair = key;
                start.first = key.first == a->collider ? m->getBody0() : m->getBody1();
                btManifoldPoint q = p;
                if (start.first != m->getBody0()) {
                    // Store every point as seen from pair.first (body 0 side).
                    std::swap(q.m_positionWorldOnA, q.m_positionWorldOnB);
                    q.m_normalWorldOnB = -q.m_normalWorldOnB;
                }
                start.points.push_back(q);
            }
        }
        std::vector<ContactStart> starts;
        std::set<Pair> current;
        for (auto& [key, start] : now) {
            current.insert(key);
            if (!contactPairs.count(key)) starts.push_back(std::move(start));
        }
        contactPairs = std::move(current);
        return starts;
    }

    // Delivery ---------------------------------------------------------------

    // The behaviours that hear about a collider: its object's, then its body's object's.
    static std::vector<Handle<Behaviour>> Listeners(Collider& c) {
        std::vector<Handle<Behaviour>> out;
        for (Behaviour* b : c.gameObject().getComponents<Behaviour>())
            out.emplace_back(b);
        if (Rigidbody* body = c.attachedRigidbody())
            if (&body->gameObject() != &c.gameObject())
                for (Behaviour* b : body->gameObject().getComponents<Behaviour>())
                    out.emplace_back(b);
        return out;
    }

    static void Tell(const Handle<Collider>& self, const Handle<Collider>& other, bool enter) {
        if (!self || !other) return;
        for (auto& listener : Listeners(*self)) {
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

    // The velocity a collider's body had coming into the step: the solver has
    // already stopped a body that hit something by the time contacts are read.
    Vec3 impactVelocityOf(const Collider& c) const {
        auto it = colliders.find(&c);
        if (it == colliders.end() || !it->second->body) return Vec3(0.f);
        const BodyEntry* b = it->second->body;
        if (b->body->isKinematic()) return ToVec(b->rb->getLinearVelocity());
        return b->velocityBeforeStep;
    }

    Collision describe(const Collider& other, const std::vector<ContactPoint>& points,
                       const Vec3& relative) const {
        Collision c;
        c.collider = Handle<Collider>(const_cast<Collider*>(&other));
        c.gameObject = Handle<GameObject>(&other.gameObject());
        c.rigidbody = Handle<Rigidbody>(other.attachedRigidbody());
        c.contacts = points;
        c.relativeVelocity = relative;
        return c;
    }

    void step(float dt) {
        sync();
        for (auto& [r, b] : bodies)
            b->velocityBeforeStep = ToVec(b->rb->getLinearVelocity());
        world.stepSimulation(dt, 1, dt);
        writeBack();
        sync();

        struct TriggerCall {
            Handle<Collider> a, b;
            bool enter;
        };
        std::vector<TriggerCall> triggerCalls;
        std::set<Pair> current = findTriggerPairs();
        for (const Pair& p : current)
            if (!triggerPairs.count(p))
                triggerCalls.push_back(
                    {const_cast<Collider*>(p.first), const_cast<Collider*>(p.second), true});
        for (const Pair& p : triggerPairs)
            if (!current.count(p))
                triggerCalls.push_back(
                    {const_cast<Collider*>(p.first), const_cast<Collider*>(p.second), false});
        triggerPairs = std::move(current);

        struct CollisionCall {
            Handle<Collider> self;
            Collision collision;
        };
        std::vector<CollisionCall> collisionCalls;
        for (const ContactStart& s : findContactStarts()) {
            std::vector<ContactPoint> seenByFirst, seenBySecond;
            for (const btManifoldPoint& p : s.points) {
                Vec3 point = ToVec((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f);
                Vec3 n = ToVec(p.m_normalWorldOnB);  // from the second towards the first
                seenByFirst.push_back({point, n, p.getDistance()});
                seenBySecond.push_back({point, -n, p.getDistance()});
            }
            Vec3 v1 = impactVelocityOf(*s.pair.first), v2 = impactVelocityOf(*s.pair.second);
            collisionCalls.push_back({const_cast<Collider*>(s.pair.first),
                                      describe(*s.pair.second, seenByFirst, v1 - v2)});
            collisionCalls.push_back({const_cast<Collider*>(s.pair.second),
                                      describe(*s.pair.first, seenBySecond, v2 - v1)});
        }

        // Calls may disable or destroy anything; handles tell what is still there.
        for (auto& call : triggerCalls) {
            Tell(call.a, call.b, call.enter);
            Tell(call.b, call.a, call.enter);
        }
        for (auto& call : collisionCalls) {
            if (!call.self || !call.collision.collider) continue;
            for (auto& listener : Listeners(*call.self))
                if (listener && listener->isActiveAndEnabled()) {
                    Behaviour* b = listener.get();
                    Engine::Guard(*b, "OnCollisionEnter",
                                  [b, &call] { b->OnCollisionEnter(call.collision); });
                }
        }
    }
};

namespace {

// Every live world by its engine: colliders look theirs up each time they are
// enabled or disabled, and a streamed road does that thousands of times, so the
// search through the engine's systems is kept out of that path.
std::vector<std::pair<const Engine*, PhysicsWorld*>>& LiveWorlds() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> worlds;
    return worlds;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    LiveWorlds().emplace_back(&engine, this);
}

PhysicsWorld::~PhysicsWorld() {
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(),
                             std::pair<const Engine*, PhysicsWorld*>(&impl_->engine, this)),
                 worlds.end());
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* w = Find(engine)) return *w;
    return engine.addSystem(std::make_unique<PhysicsWorld>(engine));
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    for (const auto& [e, w] : LiveWorlds())
        if (e == &engine) return w;
    return nullptr;
}

void PhysicsWorld::fixedStep(float dt) {
    if (!(dt > 0.f)) return;
    impl_->step(dt);
}

Vec3 PhysicsWorld::gravity() const {
    return ToVec(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const Vec3& g) {
    if (!Finite(g)) {
        Log::Warning("Gravity must be finite; keeping the old value");
        return;
    }
    impl_->world.setGravity(ToBt(g));
    for (auto& [r, b] : impl_->bodies)
        if (r->useGravity()) b->rb->setGravity(ToBt(g));
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance) {
    auto hits = impl_->cast(origin, direction, maxDistance, true);
    if (hits.empty()) return std::nullopt;
    return std::move(hits.front());
}

std::optional<RaycastHit> PhysicsWorld::raycastIgnoring(const Rigidbody& ignored,
                                                        const Vec3& origin, const Vec3& direction,
                                                        float maxDistance) {
    auto hits = impl_->cast(origin, direction, maxDistance, true, &ignored);
    if (hits.empty()) return std::nullopt;
    return std::move(hits.front());
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance) {
    return impl_->cast(origin, direction, maxDistance, false);
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->liveColliders;
}

size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

size_t PhysicsWorld::connectedJointCount() const {
    size_t n = 0;
    for (auto& [j, e] : impl_->joints)
        if (e->constraint) ++n;
    return n;
}

void PhysicsWorld::addJoint(HingeJoint& j) {
    impl_->addJoint(j);
}

void PhysicsWorld::removeJoint(HingeJoint& j) {
    impl_->removeJoint(j);
}

bool PhysicsWorld::jointConnected(const HingeJoint& j) const {
    auto it = impl_->joints.find(&j);
    return it != impl_->joints.end() && it->second->constraint;
}

float PhysicsWorld::jointAngle(const HingeJoint& j) const {
    auto it = impl_->joints.find(&j);
    if (it == impl_->joints.end() || !it->second->constraint) return 0.f;
    auto& e = *it->second;
    if (e.hinge) return glm::degrees(e.hinge->getHingeAngle());
    e.coupling->calculateTransforms();
    return glm::degrees(e.coupling->getAngle(1));
}

void PhysicsWorld::addCollider(Collider& c) {
    impl_->addCollider(c);
}

void PhysicsWorld::hideCollider(Collider& c) {
    impl_->hideCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    impl_->removeCollider(c, true);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    impl_->reregister(c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
    impl_->addBody(b);
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    impl_->removeBody(b);
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
    if (auto* e = impl_->bodyOf(b)) impl_->rebuildBody(*e);
}

std::optional<Vec3> PhysicsWorld::bodyVelocity(const Rigidbody& b) const {
    if (auto* e = impl_->bodyOf(b)) return ToVec(e->rb->getLinearVelocity());
    return std::nullopt;
}

std::optional<Vec3> PhysicsWorld::bodyAngularVelocity(const Rigidbody& b) const {
    if (auto* e = impl_->bodyOf(b)) return ToVec(e->rb->getAngularVelocity());
    return std::nullopt;
}

void PhysicsWorld::setBodyVelocity(Rigidbody& b, const Vec3& v) {
    if (!Finite(v)) return;
    if (auto* e = impl_->bodyOf(b)) e->rb->setLinearVelocity(ToBt(v));
}

void PhysicsWorld::setBodyAngularVelocity(Rigidbody& b, const Vec3& w) {
    if (!Finite(w)) return;
    if (auto* e = impl_->bodyOf(b)) e->rb->setAngularVelocity(ToBt(w));
}

void PhysicsWorld::addBodyForceAtPosition(Rigidbody& b, const Vec3& force, const Vec3& point,
                                          ForceMode mode) {
    auto* e = impl_->bodyOf(b);
    if (!e || b.isKinematic() || !Finite(force) || !Finite(point)) return;
    btRigidBody& rb = *e->rb;
    btVector3 arm = ToBt(point) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(ToBt(force), arm);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(ToBt(force * b.mass()), arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(ToBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(ToBt(force * b.mass()), arm);
            break;
    }
}

void PhysicsWorld::addBodyTorque(Rigidbody& b, const Vec3& torque) {
    auto* e = impl_->bodyOf(b);
    if (!e || b.isKinematic() || !Finite(torque)) return;
    e->rb->applyTorque(ToBt(torque));
}

void PhysicsWorld::addBodyForce(Rigidbody& b, const Vec3& force, ForceMode mode) {
    auto* e = impl_->bodyOf(b);
    if (!e || b.isKinematic() || !Finite(force)) return;
    btRigidBody& rb = *e->rb;
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(ToBt(force * b.mass()));
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(ToBt(force * b.mass()));
            break;
    }
}

}  // namespace hw

#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/FixedFirstBroadphase.h"
#include "engine/physics/PairFilter.h"

namespace hw::physics {

// Bullet's pieces of one simulation, made and torn down together.
struct BulletWorld {
    // Bullet keeps contact manifolds and collision algorithms in pools made up front, 4096
    // of each by default (4 MB); a drive has a few dozen contacts at a time, and past its
    // pool Bullet takes more from the heap.
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    PairFilter pairFilter;  // outlives the pair cache that asks it
    btDefaultCollisionConfiguration configuration{Pools()};
    btCollisionDispatcher dispatcher{&configuration};
    FixedFirstBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Markers (static colliders that touch nothing: lane waypoints) stand in a tree of
    // their own, out of the world's broadphase: only the rays and the moving volumes that
    // look for them walk it, and the moving bodies and the other rays never meet them.
    btDbvt markers;

    BulletWorld() {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // New and moved objects find their pairs in the next step's tree-against-tree
        // pass instead of one tree query each: a shown road adds thousands at once.
        broadphase.m_deferedcollide = true;
        // Static objects are moved by hand only; their boxes are refreshed then.
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    }
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
};

}  // namespace hw::physics

#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/FixedFirstBroadphase.h"
#include "engine/physics/PairFilter.h"

namespace hw::physics {

// Bullet's pieces of one simulation, made and torn down together.
struct BulletWorld {
    PairFilter pairFilter;  // outlives the pair cache that asks it
    btDefaultCollisionConfiguration configuration;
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

/*
 * Tests pairs of collider shapes for contact by geometry alone, from the poses Bullet holds and
 * the sizes kept in each entry. ShapesOverlap gets both poses from ShapePose, then picks a test by
 * kind, treating whatever is not a sphere as a box. Shapes that just touch count as overlapping.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BodyEntry.h"
#include "engine/physics/ColliderEntry.h"

namespace hw::physics {
namespace {

bool IsSphere(const ColliderEntry& e) {
    return e.kind == ColliderShape::Kind::Sphere;
}

btVector3 Half(const ColliderEntry& e) {
    return {e.halfExtents.x, e.halfExtents.y, e.halfExtents.z};
}

// A sphere of radius r at `centre` (world) against a box.
bool SphereBox(const btVector3& centre, float r, const btTransform& box, const btVector3& half) {
    const btVector3 local = box.invXform(centre);
    btVector3 nearest = local;
    // Clamping gives the point of the box nearest to the centre. With half extents of 1 and a
    // centre at (3, 0, 0) that is (1, 0, 0), so a radius of 2 just touches: 4 <= 4. A centre
    // inside the box is its own nearest point, at distance 0.
    for (int i = 0; i < 3; ++i)
        nearest[i] = std::clamp(local[i], -half[i], half[i]);
    return (local - nearest).length2() <= r * r;
}

// Two boxes, by the separating axes: the three faces of each and the nine edge pairs.
bool BoxBox(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb) {
    const btMatrix3x3& ra = a.getBasis();
    const btMatrix3x3& rb = b.getBasis();
    btVector3 axesA[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
    btVector3 axesB[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
    const btVector3 d = b.getOrigin() - a.getOrigin();
    auto separates = [&](const btVector3& axis) {
        const float l2 = axis.length2();
        if (l2 < 1e-12f) return false;  // parallel edges: the face axes decide
        float ra2 = 0.f, rb2 = 0.f;
        for (int i = 0; i < 3; ++i) {
            ra2 += ha[i] * std::abs(axesA[i].dot(axis));
            rb2 += hb[i] * std::abs(axesB[i].dot(axis));
        }
        // The axis need not be of unit length: both sides grow with its length, so the comparison
        // comes out the same.
        return std::abs(d.dot(axis)) > ra2 + rb2;
    };
    for (const btVector3& axis : axesA)
        if (separates(axis)) return false;
    for (const btVector3& axis : axesB)
        if (separates(axis)) return false;
    for (const btVector3& x : axesA)
        for (const btVector3& y : axesB)
            if (separates(x.cross(y))) return false;
    return true;
}

}  // namespace

btTransform ShapePose(const ColliderEntry& e) {
    // An entry without an object of its own is a child of its body's compound, so its body must be
    // set here.
    if (e.object) return e.object->getWorldTransform();
    return e.body->rb->getWorldTransform() * e.body->compound->getChildTransform(e.child);
}

bool ShapesOverlap(const ColliderEntry& a, const ColliderEntry& b) {
    const btTransform pa = ShapePose(a), pb = ShapePose(b);
    if (IsSphere(a) && IsSphere(b)) {
        const float r = a.radius + b.radius;
        return (pa.getOrigin() - pb.getOrigin()).length2() <= r * r;
    }
    if (IsSphere(a)) return SphereBox(pa.getOrigin(), a.radius, pb, Half(b));
    if (IsSphere(b)) return SphereBox(pb.getOrigin(), b.radius, pa, Half(a));
    return BoxBox(pa, Half(a), pb, Half(b));
}

}  // namespace hw::physics

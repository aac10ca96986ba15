/*
 * Builds indexed triangle meshes: vertices go into one array, and each three entries of the index
 * array name a triangle's corners. Quads are built from those two steps, and `append` merges a
 * whole mesh under a transform.
 */
#include "engine/scene/MeshData.h"

#include <algorithm>

namespace hw {

uint32_t MeshData::addVertex(const MeshVertex& v) {
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Indices are stored unchecked; they should come from `addVertex` on this same mesh.
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshData::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Vec3& colour) {
    addQuad(a, b, c, d, colour, Surface::Plain, Vec2(0.f), Vec2(0.f), Vec2(0.f), Vec2(0.f));
}

void MeshData::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Vec3& colour, Surface surface, const Vec2& uvA, const Vec2& uvB,
                       const Vec2& uvC, const Vec2& uvD) {
    // Left-handed, y up: clockwise seen from the front faces the viewer.
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The normal comes from a, b and c alone, so d should lie in their plane. Corners (0,0,0),
    // (0,1,0), (1,1,0) give (0,0,-1), towards a viewer looking along +z. Corners in one line give
    // no direction, hence the fallback.
    n = len > 0.f ? n / len : math::Up;
    uint32_t i0 = addVertex({a, n, colour, uvA, surface});
    uint32_t i1 = addVertex({b, n, colour, uvB, surface});
    uint32_t i2 = addVertex({c, n, colour, uvC, surface});
    uint32_t i3 = addVertex({d, n, colour, uvD, surface});
    addTriangle(i0, i1, i2);
    addTriangle(i0, i2, i3);
}

void MeshData::append(const MeshData& other, const Mat4& placement) {
    // Taken before any vertex is added: with 4 vertices here, the other mesh's index 2 becomes 6.
    const auto base = static_cast<uint32_t>(vertices_.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling; they
    // are then brought back to unit length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (const MeshVertex& v : other.vertices_) {
        MeshVertex w = v;
        w.position = Vec3(placement * Vec4(v.position, 1.f));
        Vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        w.normal = len > 0.f ? n / len : v.normal;
        vertices_.push_back(w);
    }
    for (uint32_t i : other.indices_)
        indices_.push_back(base + i);
}

Vec3 MeshData::boundsMin() const {
    if (vertices_.empty()) return Vec3(0.f);
    // Starting from a real vertex, not zero, keeps the origin out of a box that does not reach it.
    Vec3 m = vertices_.front().position;
    for (const auto& v : vertices_)
        m = glm::min(m, v.position);
    return m;
}

Vec3 MeshData::boundsMax() const {
    if (vertices_.empty()) return Vec3(0.f);
    Vec3 m = vertices_.front().position;
    for (const auto& v : vertices_)
        m = glm::max(m, v.position);
    return m;
}

}  // namespace hw

/*
 * Builds the mission master and the arrow that points along a job's way. The arrow's mesh is made
 * in code from two convex slabs, each split into triangles that are wound to match their normals.
 * The arrow object carries the hovering and aiming components, its child the mesh and the lean,
 * and the master keeps a handle to the aiming component.
 */
#include "game/jobs/MissionsScene.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/MeshRenderer.h"
#include "game/jobs/ArrowLean.h"
#include "game/jobs/HoverOverTruck.h"
#include "game/jobs/MissionMaster.h"
#include "game/jobs/TargetArrow.h"

namespace haulway {
namespace {

// A triangle whose front faces `facing`, whatever order its corners come in.
void Face(hw::MeshData& mesh, hw::Vec3 a, hw::Vec3 b, hw::Vec3 c, const hw::Vec3& facing,
          const hw::Vec3& colour) {
    // The cross product points to the side the corners wind towards; a negative dot product means
    // that is the back, and swapping two corners turns the triangle round.
    if (glm::dot(glm::cross(b - a, c - a), facing) < 0.f) std::swap(b, c);
    const uint32_t i = mesh.addVertex({a, facing, colour});
    const uint32_t j = mesh.addVertex({b, facing, colour});
    const uint32_t k = mesh.addVertex({c, facing, colour});
    mesh.addTriangle(i, j, k);
}

// A convex outline on the ground plane (x, z) raised into a slab from y0 to y1.
void Slab(hw::MeshData& mesh, const std::vector<hw::Vec2>& outline, float y0, float y1,
          const hw::Vec3& colour) {
    // The mean of the corners lies inside a convex outline, so the top and bottom can fan out from
    // it and it can tell outward from inward below.
    hw::Vec2 centre(0.f);
    for (const hw::Vec2& p : outline)
        centre += p / static_cast<float>(outline.size());
    auto at = [](const hw::Vec2& p, float y) { return hw::Vec3(p.x, y, p.y); };
    const hw::Vec3 side = 0.75f * colour;
    for (size_t i = 0; i < outline.size(); ++i) {
        const hw::Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Face(mesh, at(centre, y1), at(a, y1), at(b, y1), hw::math::Up, colour);
        Face(mesh, at(centre, y0), at(a, y0), at(b, y0), -hw::math::Up, side);
        // A perpendicular of the edge, flipped if it points towards the centre. For the shaft's
        // edge from (-0.7, -2.4) to (0.7, -2.4) it is (0, -1.4); the edge's middle lies (0, -1.35)
        // from the centre, so the dot product is positive and it stays.
        hw::Vec2 out(b.y - a.y, -(b.x - a.x));
        if (glm::dot(out, 0.5f * (a + b) - centre) < 0.f) out = -out;
        const hw::Vec3 n = glm::normalize(hw::Vec3(out.x, 0.f, out.y));
        Face(mesh, at(a, y0), at(b, y0), at(b, y1), n, side);
        Face(mesh, at(a, y0), at(b, y1), at(a, y1), n, side);
    }
}

// A flat arrow pointing along +z, centred on its object.
std::shared_ptr<const hw::MeshData> ArrowMesh() {
    auto mesh = std::make_shared<hw::MeshData>();
    const hw::Vec3 colour{0.25f, 0.95f, 0.35f};
    // The shaft ends at z = 0.3, where the wider head begins, so the two slabs meet without
    // overlapping.
    Slab(*mesh, {{-0.7f, -2.4f}, {0.7f, -2.4f}, {0.7f, 0.3f}, {-0.7f, 0.3f}}, -0.25f, 0.25f,
         colour);
    Slab(*mesh, {{-1.8f, 0.3f}, {1.8f, 0.3f}, {0.f, 2.9f}}, -0.25f, 0.25f, colour);
    return mesh;
}

}  // namespace

MissionMaster& BuildMissions(hw::Engine& engine) {
    MissionMaster& mm = engine.createObject("MissionMaster").addComponent<MissionMaster>();
    hw::GameObject& arrow = engine.createObject("TargetArrow");
    arrow.addComponent<HoverOverTruck>().height = 6.5f;
    hw::GameObject& shape = engine.createObject("Shape", &arrow.transform());
    shape.addComponent<hw::MeshRenderer>(ArrowMesh()).emission = 0.7f;
    mm.targetArrow = &arrow.addComponent<TargetArrow>();
    // After the arrow turns to its heading each frame.
    shape.addComponent<ArrowLean>();
    arrow.setActive(false);
    return mm;
}

}  // namespace haulway

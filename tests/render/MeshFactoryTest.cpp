/*
 * Checks generated meshes by geometry alone, without drawing anything. Winding and normals are
 * tested on whole sets of shapes, while curves and road ribbons are compared with positions worked
 * out from their parameters. RoadRibbon takes the points that CurvePoints returns, so most road
 * tests run through both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/MeshFactory.h"

namespace {

using hw::MeshData;
using hw::MeshFactory;
using hw::Vec3;

// The renderer culls back faces: every triangle must wind clockwise seen from
// the side its normals point to, or it vanishes on screen.
void expectWindingMatchesNormals(const MeshData& m, const char* name) {
    // An empty mesh has no wrong triangles and would pass unnoticed.
    ASSERT_FALSE(m.empty()) << name;
    int wrong = 0;
    for (size_t t = 0; t < m.indices().size(); t += 3) {
        const auto& a = m.vertices()[m.indices()[t]];
        const auto& b = m.vertices()[m.indices()[t + 1]];
        const auto& c = m.vertices()[m.indices()[t + 2]];
        // With x right, y up and z forward, this product points towards the side from which a, b,
        // c run clockwise, so it should agree with the normals.
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Slivers with almost no area have no reliable direction and are skipped.
        if (glm::length(face) < 1e-7f) continue;
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name << ": triangles wound against their normals";
}

TEST(MeshFactory, EveryShapeWindsClockwiseTowardsItsNormals) {
    const std::vector<std::pair<const char*, MeshData>> shapes = {
        {"box", MeshFactory::Box(Vec3(2.f, 1.f, 3.f))},
        {"cylinder", MeshFactory::Cylinder(0.5f, 2.f, 12)},
        {"sphere", MeshFactory::Sphere(1.f, 8)},
        {"cone", MeshFactory::Cone(1.f, 2.f, 10)},
        {"building", MeshFactory::Building(Vec3(12.f, 20.f, 10.f), Vec3(0.8f))},
        {"tree", MeshFactory::Tree(8.f)},
        {"lamp", MeshFactory::LampPost()},
        {"road",
         MeshFactory::RoadRibbon(MeshFactory::CurvePoints(Vec3(0.f), 0.f, 60.f, 90.f, 3.f, 12))},
    };
    for (const auto& [name, mesh] : shapes)
        expectWindingMatchesNormals(mesh, name);
}

// Works because these shapes are convex and centred on the origin, where a vertex position itself
// points outwards. A shape standing on the ground would not fit this check.
TEST(MeshFactory, ClosedShapesFaceOutwards) {
    const std::vector<std::pair<const char*, MeshData>> shapes = {
        {"box", MeshFactory::Box(Vec3(2.f, 1.f, 3.f))},
        {"cylinder", MeshFactory::Cylinder(0.5f, 2.f, 12)},
        {"sphere", MeshFactory::Sphere(1.f, 8)},
    };
    for (const auto& [name, m] : shapes)
        for (const auto& v : m.vertices())
            EXPECT_GT(glm::dot(v.normal, v.position), 0.f) << name;
}

TEST(MeshFactory, CurvePointsTurnAndClimbAsAsked) {
    // A quarter circle to the right (+x) of 50 m, climbing 5 m.
    auto pts = MeshFactory::CurvePoints(Vec3(0.f), 0.f, 50.f, 90.f, 5.f, 32);
    ASSERT_EQ(pts.size(), 33u);
    // A quarter circle is r * pi / 2 long, so 50 m gives r of about 31.8, and the curve ends that
    // far right and that far forward.
    const float r = 50.f / (3.14159265f / 2.f);
    EXPECT_NEAR(pts.back().x, r, 0.1f);
    EXPECT_NEAR(pts.back().z, r, 0.1f);
    EXPECT_NEAR(pts.back().y, 5.f, 1e-4f);
    // After turning 90 degrees the last step should run along +x with hardly any z left.
    const Vec3 lastStep = pts.back() - pts[pts.size() - 2];
    EXPECT_GT(lastStep.x, 0.f);
    EXPECT_NEAR(lastStep.z, 0.f, 0.05f);
}

TEST(MeshFactory, RoadRibbonStaysAlongItsCentreLineWithMarkingsOnTop) {
    MeshFactory::RoadStyle style;
    auto centre = MeshFactory::CurvePoints(Vec3(10.f, 2.f, 0.f), 30.f, 80.f, -60.f, 4.f, 16);
    MeshData road = MeshFactory::RoadRibbon(centre, style);
    ASSERT_FALSE(road.empty());
    const float reach = style.width / 2 + style.shoulder + 0.01f;
    int markings = 0;
    for (const auto& v : road.vertices()) {
        float nearest = 1e9f;
        for (size_t i = 0; i + 1 < centre.size(); ++i) {
            Vec3 a = centre[i], b = centre[i + 1];
            // Projects the vertex onto the segment and clamps to its ends, so the distance is to
            // the segment and not to the endless line through it.
            float t =
                glm::clamp(glm::dot(v.position - a, b - a) / glm::dot(b - a, b - a), 0.f, 1.f);
            nearest = std::min(nearest, glm::length(v.position - glm::mix(a, b, t)));
        }
        EXPECT_LE(nearest, reach + 0.05f);
        EXPECT_GT(v.normal.y, 0.9f);
        // Markings are recognised by their exact colour, so the style must not share it between
        // surfaces.
        if (v.colour == style.marking) ++markings;
    }
    EXPECT_GT(markings, 0);
}

TEST(MeshFactory, LaneCountSetsTheDashedLines) {
    // One straight, flat segment of 60 m, so the lane count is the only thing that changes the
    // number of marking vertices.
    auto line = MeshFactory::CurvePoints(Vec3(0.f), 0.f, 60.f, 0.f, 0.f, 1);
    auto markingCount = [&](int lanes) {
        MeshFactory::RoadStyle s;
        s.lanes = lanes;
        MeshData m = MeshFactory::RoadRibbon(line, s);
        int n = 0;
        for (const auto& v : m.vertices())
            n += v.colour == s.marking;
        return n;
    };
    // Two solid edges are always there; each extra lane adds one dashed line.
    EXPECT_GT(markingCount(2), markingCount(1));
    EXPECT_GT(markingCount(3), markingCount(2));
}

// No points, one point and three equal points all lack a length and a direction, so there is
// nothing to build a ribbon along.
TEST(MeshFactory, DegenerateCentreLinesGiveEmptyRoads) {
    EXPECT_TRUE(MeshFactory::RoadRibbon({}).empty());
    EXPECT_TRUE(MeshFactory::RoadRibbon({Vec3(1.f)}).empty());
    EXPECT_TRUE(MeshFactory::RoadRibbon({Vec3(1.f), Vec3(1.f), Vec3(1.f)}).empty());
}

TEST(MeshData, AppendPlacesAndKeepsIndicesInRange) {
    MeshData m = MeshFactory::Box(Vec3(1.f));
    // The index of the first appended vertex. The appended indices have to be shifted by this
    // count to reach their own vertices.
    const size_t before = m.vertices().size();
    m.append(MeshFactory::Box(Vec3(1.f)), glm::translate(hw::Mat4(1.f), Vec3(10.f, 0.f, 0.f)));
    for (uint32_t i : m.indices())
        EXPECT_LT(i, m.vertices().size());
    // A box of 1 m centred on the origin reaches from -0.5 to 0.5, so moved by 10 it spans 9.5 to
    // 10.5. The check below counts on the box's first vertex lying on its low x side.
    EXPECT_NEAR(m.boundsMax().x, 10.5f, 1e-5f);
    EXPECT_NEAR(m.vertices()[before].position.x, 9.5f, 1e-5f);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        {"ground",
         MeshFactory::Ground({50.f, 30.f}, 0.3f, Vec3(1.f), hw::Surface::Grass, 8.f, 1.3f)},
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

// The standard road's asphalt carries the road texture across its width (u from 0 to 1)
// and along it a repeat per dash and gap; its lines and dashes are in that texture.
TEST(MeshFactory, RoadRibbonStaysAlongItsCentreLineWithItsPaintOnTheAsphalt) {
    MeshFactory::RoadStyle style;
    ASSERT_TRUE(style.paintedByTexture());
    auto centre = MeshFactory::CurvePoints(Vec3(10.f, 2.f, 0.f), 30.f, 80.f, -60.f, 4.f, 16);
    MeshData road = MeshFactory::RoadRibbon(centre, style);
    ASSERT_FALSE(road.empty());
    const float reach = style.width / 2 + style.shoulder + 0.01f;
    int asphalt = 0;
    float lowestU = 1.f, highestU = 0.f, furthestV = 0.f;
    for (const auto& v : road.vertices()) {
        float nearest = 1e9f;
        for (size_t i = 0; i + 1 < centre.size(); ++i) {
            Vec3 a = centre[i], b = centre[i + 1];
            float t =
                glm::clamp(glm::dot(v.position - a, b - a) / glm::dot(b - a, b - a), 0.f, 1.f);
            nearest = std::min(nearest, glm::length(v.position - glm::mix(a, b, t)));
        }
        EXPECT_LE(nearest, reach + 0.05f);
        EXPECT_GT(v.normal.y, 0.9f);
        EXPECT_NE(v.colour, style.marking) << "no painted faces: the paint is in the texture";
        if (v.surface != hw::Surface::Road) continue;
        ++asphalt;
        lowestU = std::min(lowestU, v.uv.x);
        highestU = std::max(highestU, v.uv.x);
        furthestV = std::max(furthestV, v.uv.y);
    }
    EXPECT_GT(asphalt, 0);
    EXPECT_EQ(lowestU, 0.f);
    EXPECT_EQ(highestU, 1.f);
    // 80 m of road is 80 / 6 repeats of a 3 m dash and its 3 m gap.
    EXPECT_NEAR(furthestV, 80.f / (2.f * style.dashLength), 0.2f);
}

// Any other road has its lines as faces: two solid edges, and a dashed line between
// each pair of lanes.
TEST(MeshFactory, LaneCountSetsTheDashedLines) {
    auto line = MeshFactory::CurvePoints(Vec3(0.f), 0.f, 60.f, 0.f, 0.f, 1);
    auto markingCount = [&](int lanes, float markingWidth) {
        MeshFactory::RoadStyle s;
        s.lanes = lanes;
        s.markingWidth = markingWidth;
        MeshData m = MeshFactory::RoadRibbon(line, s);
        int n = 0;
        for (const auto& v : m.vertices())
            n += v.colour == s.marking;
        return n;
    };
    EXPECT_GT(markingCount(1, 0.15f), 0);
    EXPECT_GT(markingCount(2, 0.2f), markingCount(1, 0.2f));
    EXPECT_GT(markingCount(3, 0.15f), markingCount(2, 0.2f));
    EXPECT_EQ(markingCount(2, 0.15f), 0);  // the standard road: painted by its texture
}

// A building's walls carry the facade texture in whole window cells across and a cell a
// floor up; its roof is plain.
TEST(MeshFactory, BuildingWallsAreWholeWindowCells) {
    const Vec3 size(14.f, 21.f, 16.f);
    const float floor = 3.2f, n = static_cast<float>(MeshFactory::FacadeCells);
    MeshData b = MeshFactory::Building(size, Vec3(0.8f), floor);
    int walls = 0;
    for (size_t t = 0; t < b.indices().size(); t += 6) {
        const auto& v0 = b.vertices()[b.indices()[t]];
        if (v0.surface != hw::Surface::Facade) continue;
        ++walls;
        float lo = 1e9f, hi = -1e9f, top = 0.f;
        for (size_t k = 0; k < 6; ++k) {
            const auto& v = b.vertices()[b.indices()[t + k]];
            lo = std::min(lo, v.uv.x * n);
            hi = std::max(hi, v.uv.x * n);
            top = std::max(top, v.uv.y * n);
        }
        EXPECT_NEAR(hi - lo, std::round(hi - lo), 1e-3f);
        EXPECT_GE(hi - lo, 1.f);
        EXPECT_NEAR(top, size.y / floor, 1e-3f);
    }
    EXPECT_EQ(walls, 4);
}

// The ground's grid is fine at its middle and wider outwards, and covers its size exactly.
TEST(MeshFactory, GroundGridsGrowOutwards) {
    MeshData g =
        MeshFactory::Ground({400.f, 100.f}, 0.5f, Vec3(1.f), hw::Surface::Grass, 20.f, 1.5f);
    hw::Vec3 lo = g.boundsMin(), hi = g.boundsMax();
    EXPECT_NEAR(lo.x, -200.f, 1e-3f);
    EXPECT_NEAR(hi.x, 200.f, 1e-3f);
    EXPECT_NEAR(lo.z, -50.f, 1e-3f);
    EXPECT_NEAR(hi.y, 0.f, 1e-4f);
    EXPECT_NEAR(lo.y, -0.5f, 1e-4f);
    std::vector<float> xs;
    for (const auto& v : g.vertices())
        if (v.normal.y > 0.5f && std::abs(v.position.z) < 1e-3f) xs.push_back(v.position.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return b - a < 1e-3f; }),
             xs.end());
    ASSERT_GE(xs.size(), 5u);
    // 0, 20, 50, 95, ... then 200: each step wider than the one inside it.
    const auto mid = std::find_if(xs.begin(), xs.end(), [](float x) { return x > -1e-3f; });
    ASSERT_NE(mid, xs.end());
    EXPECT_NEAR(*(mid + 1), 20.f, 1e-3f);
    EXPECT_NEAR(*(mid + 2), 50.f, 1e-3f);
    for (auto it = mid + 2; it + 1 != xs.end() - 1; ++it)
        EXPECT_GT(*(it + 1) - *it, *it - *(it - 1));
    for (const auto& v : g.vertices()) {
        if (v.normal.y > 0.5f) {
            EXPECT_EQ(v.surface, hw::Surface::Grass);
        }
    }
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

/*
 * Supplies the worlds that tests run in, and the geometry checks they share. A test passes content
 * to BuiltWorld, which builds it in its own engine and gives access to cities, roads and tiles by
 * index. FixtureContent makes a small world in code, while RealWorldSuite loads the game's content
 * from its folder and shares one built world between the tests of a suite. The free functions
 * compare headings and test trigger boxes and points in world space.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/ContentFile.h"
#include "game/content/WorldContent.h"
#include "game/save/DataContainer.h"
#include "game/world/TilesMaster.h"
#include "tests/support/GameKit.h"

namespace haulway::testing {

// A built world in an engine of its own, with the record of that engine.
struct BuiltWorld {
    // Has to stay the first member: engine, dc and tm are initialized from it in the order of
    // declaration.
    GameKit kit;
    hw::Engine& engine = kit.engine();
    DataContainer& dc = kit.record();
    TilesMaster* tm = nullptr;

    explicit BuiltWorld(const WorldContent& content) : tm(&kit.buildWorld(content)) {}

    // Indices are not checked here, so the caller must stay within the built content.
    City& city(int i) { return *tm->citiesPool[i]; }
    Road& road(int i) { return tm->roads[i]; }
    Tile& tile(int road, int i) { return *tm->roads[road].tiles[i]; }
};

// A small world: straight and turning tiles, cities A (index 0) and B.
inline WorldContent::TileKind Kind(std::string name, float length, float turn = 0.f,
                                   float rise = 0.f) {
    WorldContent::TileKind k;
    k.name = std::move(name);
    k.length = length;
    k.turn = turn;
    k.rise = rise;
    k.decor = "trees";
    return k;
}

inline WorldContent::City CityAt(DataContainer::Location location, std::string name,
                                 const hw::Vec3& place, std::vector<int> sides) {
    WorldContent::City c;
    c.location = location;
    c.name = std::move(name);
    c.place = place;
    c.size = 120.f;
    c.sides = std::move(sides);
    c.spawn = {2.f, -20.f, 0.f};
    c.missionPoints = {{14.f, 20.f}, {-14.f, -30.f}, {30.f, 14.f}};
    c.fuel = {16.f, -20.f};
    c.repair = {-16.f, 20.f};
    return c;
}

// Cities A and B joined by a road of four tiles (A north to B south), and a loop
// road from A's east side back to A's west side.
inline WorldContent FixtureContent() {
    WorldContent w;
    // Roads refer to these by position: 0 is straight, 1 turns by 20 and 2 by -20.
    w.kinds = {Kind("straight", 40.f), Kind("right", 40.f, 20.f), Kind("left", 40.f, -20.f)};
    w.cities = {CityAt(DataContainer::Location::LYON, "A", {0.f, 0.f, 3000.f}, {0, 1, 3}),
                CityAt(DataContainer::Location::GENEVA, "B", {1000.f, 0.f, 3000.f}, {2})};
    // Each end is a city index and a side number, followed by the tile kinds in order. A-B runs
    // from side 0 of A to side 2 of B over kinds 0, 1, 2, 0, whose turns of 20 and -20 cancel out.
    w.roads = {{"A-B", {0, 0}, {1, 2}, {0, 1, 2, 0}}, {"A-A", {0, 1}, {0, 3}, {0, 0, 0, 0, 0}}};
    w.tileGridOrigin = {0.f, 0.f, -2000.f};
    w.tileGridStep = 150.f;
    w.check();
    return w;
}

inline float Heading(const hw::Transform& t) {
    return t.eulerAngles().y;
}

inline float HeadingGap(float a, float b) {
    // Dropping the sign lets a single upper limit cover a turn either way.
    return std::abs(hw::math::DeltaAngle(a, b));
}

// Whether two trigger boxes share any space (separating axis test).
inline bool BoxesOverlap(const hw::BoxCollider& a, const hw::BoxCollider& b) {
    auto axes = [](const hw::BoxCollider& c) {
        hw::Quat q = c.transform().rotation();
        return std::array<hw::Vec3, 3>{q * hw::math::Right, q * hw::math::Up,
                                       q * hw::math::Forward};
    };
    const auto ax = axes(a), bx = axes(b);
    const hw::Vec3 ca = a.transform().transformPoint(a.center());
    const hw::Vec3 cb = b.transform().transformPoint(b.center());
    const hw::Vec3 ha = 0.5f * a.size(), hb = 0.5f * b.size();
    std::vector<hw::Vec3> tests(ax.begin(), ax.end());
    tests.insert(tests.end(), bx.begin(), bx.end());
    // With three axes from each box, the nine edge pairs bring the candidates to at most 15.
    // Nearly parallel edges are skipped because their cross product is too short to normalize.
    for (auto& u : ax)
        for (auto& v : bx)
            if (glm::length(glm::cross(u, v)) > 1e-4f)
                tests.push_back(glm::normalize(glm::cross(u, v)));
    for (const hw::Vec3& n : tests) {
        float ra = 0.f, rb = 0.f;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * std::abs(glm::dot(ax[i], n));
            rb += hb[i] * std::abs(glm::dot(bx[i], n));
        }
        // One separating axis is enough to decide. Boxes that only touch do not overlap: with
        // reaches of 2 and 3 and centers 5 apart, 5 >= 5 returns false.
        if (std::abs(glm::dot(cb - ca, n)) >= ra + rb) return false;
    }
    return true;
}

inline bool InsideBox(const hw::BoxCollider& box, const hw::Vec3& world) {
    hw::Vec3 local = box.transform().inverseTransformPoint(world) - box.center();
    hw::Vec3 half = 0.5f * box.size();
    // A point exactly on a face counts as inside, unlike touching boxes above.
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y &&
           std::abs(local.z) <= half.z;
}

// The real world of the content, built once for a whole suite of tests.
class RealWorldSuite : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, so whatever one test changes in the world is still
    // there for the next.
    static void SetUpTestSuite() {
        content =
            std::make_unique<WorldContent>(WorldContent::Load(ContentFile::Folder() / "world"));
        world = std::make_unique<BuiltWorld>(*content);
    }
    static void TearDownTestSuite() {
        // The world goes before the content it was built from.
        world.reset();
        content.reset();
    }
    static TilesMaster& tm() { return *world->tm; }

    static inline std::unique_ptr<WorldContent> content;
    static inline std::unique_ptr<BuiltWorld> world;
};

}  // namespace haulway::testing

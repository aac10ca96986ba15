#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/traffic/ShownWaypoints.h"
#include "game/traffic/Waypoint.h"

using namespace hw;
using haulway::ShownWaypoints;
using haulway::Waypoint;

namespace {

// The index against a distance test of every waypoint's world position, while pieces
// are moved, turned, scaled, hidden and shown, and waypoints move in their piece or to
// another one.
struct ShownWaypointsTest : ::testing::Test {
    Engine engine;
    std::vector<Waypoint*> all;
    std::vector<std::string> entered;

    GameObject& piece(const std::string& name, const Vec3& at, int count) {
        GameObject& p = engine.createObject(name);
        p.transform().setPosition(at);
        GameObject& lanes = engine.createObject("Lanes", &p.transform());
        for (int i = 0; i < count; ++i) {
            GameObject& o = engine.createObject(name + std::to_string(i), &lanes.transform());
            o.transform().setLocalPosition({0.f, 0.f, 7.f * static_cast<float>(i)});
            auto& w = o.addComponent<Waypoint>();
            w.manual = true;
            all.push_back(&w);
        }
        return p;
    }
    // Sweeps and tells the waypoints the index and the distance test disagree on.
    std::vector<std::string> sweep(const Vec3& centre, float radius) {
        entered.clear();
        ShownWaypoints& index = ShownWaypoints::Of(engine);
        index.sweep(centre, radius, [&](Waypoint& w) { entered.push_back(w.gameObject().name()); });
        std::vector<std::string> wrong;
        for (const Waypoint* w : all) {
            const bool in = w->gameObject().activeInHierarchy() &&
                            glm::length(w->transform().position() - centre) <= radius;
            if (in != index.holds(*w)) wrong.push_back(w->gameObject().name());
        }
        return wrong;
    }
};

TEST_F(ShownWaypointsTest, HoldsTheShownWaypointsWithinTheSphere) {
    GameObject& a = piece("a", {0, 0, 0}, 10);  // z from 0 to 63
    GameObject& b = piece("b", {100, 0, 0}, 10);
    const std::vector<std::string> none;
    EXPECT_EQ(sweep({0, 0, 0}, 30.f), none);
    EXPECT_EQ(entered, (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4"}));
    EXPECT_EQ(sweep({0, 0, 0}, 30.f), none);
    EXPECT_TRUE(entered.empty()) << "no one enters twice";
    EXPECT_EQ(sweep({50, 0, 30}, 500.f), none) << "all inside";
    EXPECT_EQ(entered.size(), 15u);
    EXPECT_EQ(sweep({50, 0, 30}, 500.f), none);
    EXPECT_EQ(sweep({-500, 0, 0}, 10.f), none) << "all outside";
    EXPECT_EQ(sweep({-500, 0, 0}, 10.f), none);

    // A piece moved and turned, as the world lays pieces against each other.
    a.transform().setPosition({200, 0, 0});
    a.transform().setEulerAngles({0, 90, 0});
    EXPECT_EQ(sweep({230, 0, 0}, 20.f), none);  // a's waypoints now run along +x
    EXPECT_EQ(entered, (std::vector<std::string>{"a2", "a3", "a4", "a5", "a6", "a7"}));
    a.transform().setLocalScale(Vec3(2.f));
    EXPECT_EQ(sweep({230, 0, 0}, 20.f), none) << "scaled evenly";
    a.transform().setLocalScale({1.f, 1.f, 3.f});
    EXPECT_EQ(sweep({230, 0, 0}, 20.f), none) << "scaled unevenly";
    a.transform().setLocalScale(Vec3(1.f));

    // A waypoint moved in its piece, and one moved to another piece, while the sphere
    // holds their pieces wholly or not at all.
    EXPECT_EQ(sweep({100, 0, 30}, 60.f), none);  // all of b
    all[15]->transform().setLocalPosition({0, 0, 300});
    EXPECT_EQ(sweep({100, 0, 30}, 60.f), none);
    all[16]->transform().setParent(&a.transform(), true);
    EXPECT_EQ(sweep({100, 0, 30}, 60.f), none);
    all[16]->transform().setLocalPosition({0, 0, 0});
    EXPECT_EQ(sweep({100, 0, 30}, 60.f), none);

    // Hidden with its piece a waypoint leaves without a word; shown again inside, it
    // enters again.
    b.setActive(false);
    EXPECT_EQ(sweep({100, 0, 30}, 60.f), none);
    EXPECT_TRUE(entered.empty());
    b.setActive(true);
    EXPECT_EQ(sweep({100, 0, 30}, 60.f), none);
    EXPECT_FALSE(entered.empty());

    // Pieces hidden and shown again in the other order are swept in the order their lanes
    // were first shown in.
    a.setActive(false);
    b.setActive(false);
    EXPECT_EQ(sweep({100, 0, 30}, 500.f), none);
    b.setActive(true);
    a.setActive(true);
    EXPECT_EQ(sweep({100, 0, 30}, 500.f), none);
    ASSERT_EQ(entered.size(), 20u);
    EXPECT_EQ(entered.front(), "a0");
    EXPECT_EQ(entered.back(), "b6") << "the one moved to a's piece, in a group made last";
}

TEST_F(ShownWaypointsTest, LetsGoOfThePiecesThatAreGoneAndKeepsTheOthersRight) {
    // Scene after scene, pieces are made and destroyed: the index keeps only the groups of
    // the pieces there are, and the waypoints of those still there are held right after
    // the groups close up.
    const std::vector<std::string> none;
    GameObject& kept = piece("kept", {0, 0, 0}, 4);
    for (int scene = 0; scene < 30; ++scene) {
        GameObject& gone = piece("gone" + std::to_string(scene), {0, 0, 10}, 3);
        EXPECT_EQ(sweep({0, 0, 0}, 30.f), none) << scene;
        std::erase_if(all, [&](Waypoint* w) {
            return w->transform().parent()->parent() == &gone.transform();
        });
        engine.destroyImmediate(gone);
    }
    EXPECT_LE(ShownWaypoints::Of(engine).groups(), 2u);
    GameObject& other = piece("other", {0, 0, 40}, 3);
    EXPECT_EQ(sweep({0, 0, 20}, 30.f), none);
    EXPECT_EQ(ShownWaypoints::Of(engine).size(), 7u);
    kept.setActive(false);  // its waypoints leave from where they stand now
    EXPECT_EQ(sweep({0, 0, 20}, 30.f), none);
    EXPECT_EQ(ShownWaypoints::Of(engine).size(), 3u);
    kept.setActive(true);
    other.setActive(false);
    EXPECT_EQ(sweep({0, 0, 20}, 30.f), none);
    EXPECT_EQ(ShownWaypoints::Of(engine).size(), 4u);
}

}  // namespace

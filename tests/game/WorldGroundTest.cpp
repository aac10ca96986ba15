// The ground beside the roads and around the cities: fields on both sides of every
// tile and a margin around every city, drawn and solid, so that a truck that leaves
// the asphalt lands on grass instead of falling out of the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "game/base/ContentFile.h"
#include "game/content/TilePath.h"
#include "tests/game/DriveFixture.h"
#include "tests/game/WorldTestKit.h"

using namespace haulway;
using haulway::testing::BuiltWorld;

namespace {

const hw::Vec3 Grass(0.36f, 0.42f, 0.3f);

// The real world, built once for the suite.
class WorldGround : public haulway::testing::RealWorldSuite {
  protected:
    static hw::PhysicsWorld& physics() { return hw::PhysicsWorld::Of(world->engine); }

    // The top of the highest solid ground within 3 m above or below `p`.
    static std::optional<float> groundUnder(const hw::Vec3& p) {
        std::optional<float> top;
        for (const auto& h :
             physics().raycastAll(p + hw::Vec3(0.f, 3.f, 0.f), hw::Vec3(0.f, -1.f, 0.f), 6.f))
            if (h.gameObject->compareTag("Road")) top = std::max(top.value_or(-1e9f), h.point.y);
        return top;
    }

    // Lays out the road from its start city, as when the truck drives onto it.
    static void layOut(Road& road) {
        tm().ShowCityNeighbors(*road.startCity());
        tm().ShowRoad(*road.tiles.front());
    }

    // Drops a 2 m crate at `p` + 1.5 m and returns its centre's height after 3 s.
    static float dropCrate(const hw::Vec3& p) {
        hw::Engine& e = world->engine;
        hw::GameObject& crate = e.createObject("Crate");
        crate.transform().setPosition(p + hw::Vec3(0.f, 1.5f, 0.f));
        crate.addComponent<hw::BoxCollider>().setSize(hw::Vec3(2.f));
        crate.addComponent<hw::Rigidbody>().setMass(200.f);
        for (int i = 0; i < 180; ++i)
            e.step(1.0 / 60.0);
        const float y = crate.transform().position().y;
        e.destroyImmediate(crate);
        return y;
    }
};

// Wherever grass is drawn beside a laid-out road or around a city, the wheels find
// the ground just above it (never missing, never a step from another piece's ground).
TEST_F(WorldGround, SolidGroundLiesJustAboveEveryGrassDrawn) {
    auto expectGround = [](const hw::GameObject& drawn, const std::string& where) {
        const auto* r = drawn.getComponent<hw::MeshRenderer>();
        ASSERT_TRUE(r && r->mesh()) << where;
        int grass = 0;
        for (const auto& v : r->mesh()->vertices()) {
            if (v.colour != Grass || v.normal.y < 0.9f) continue;
            ++grass;
            const hw::Vec3 p = drawn.transform().transformPoint(v.position);
            const auto top = groundUnder(p);
            ASSERT_TRUE(top) << where << ": no ground under the grass at " << v.position.x << ", "
                             << v.position.z;
            EXPECT_GE(*top, p.y) << where;
            EXPECT_LT(*top, p.y + 0.1f) << where << " at " << v.position.x << ", " << v.position.z;
        }
        EXPECT_GT(grass, 0) << where << ": no grass drawn";
    };
    for (size_t r = 0; r < tm().roads.size(); ++r) {
        Road& road = tm().roads[r];
        layOut(road);
        for (size_t t = 0; t < road.tiles.size(); ++t)
            expectGround(*road.tiles[t]->gameObject().findChild("Road"),
                         road.name + " tile " + std::to_string(t));
        expectGround(*road.startCity()->gameObject().findChild("Ground/Margin"),
                     road.startCity()->gameObject().name());
    }
}

// The field reaches well beyond the verges on both sides of every kind of tile.
TEST_F(WorldGround, TheFieldsDrawnReachThirtyMetresFromTheCentre) {
    for (auto& tile : tm().tilesPool) {
        const auto& mesh = *tile->gameObject().findChild("Road")->getComponent<hw::MeshRenderer>();
        float left = 0.f, right = 0.f;
        // Every tile starts at its origin heading +z.
        for (const auto& v : mesh.mesh()->vertices())
            if (v.colour == Grass && v.position.z < 1.f) {
                left = std::min(left, v.position.x);
                right = std::max(right, v.position.x);
            }
        EXPECT_LT(left, -30.f) << tile->gameObject().name();
        EXPECT_GT(right, 30.f) << tile->gameObject().name();
    }
}

// The grass of two joined tiles meets along the joint, without a crack of sky between.
TEST_F(WorldGround, TheFieldsOfJoinedTilesMeetAtTheJoint) {
    auto grass = [](const Tile& tile) {
        const hw::GameObject& drawn = *tile.gameObject().findChild("Road");
        std::vector<std::pair<hw::Vec3, hw::Vec3>> out;  // local and world
        for (const auto& v : drawn.getComponent<hw::MeshRenderer>()->mesh()->vertices())
            if (v.colour == Grass)
                out.push_back({v.position, drawn.transform().transformPoint(v.position)});
        return out;
    };
    for (auto& road : tm().roads) {
        layOut(road);
        for (size_t t = 0; t + 1 < road.tiles.size(); ++t) {
            const auto before = grass(*road.tiles[t]);
            int matched = 0;
            for (const auto& [local, world] : grass(*road.tiles[t + 1])) {
                if (std::abs(local.z) > 0.1f) continue;  // not on the rear joint
                float nearest = 1e9f;
                for (const auto& other : before)
                    nearest = std::min(nearest, glm::length(other.second - world));
                EXPECT_LT(nearest, 0.05f)
                    << road.name << " tile " << t + 1 << " at " << local.x << " m across";
                ++matched;
            }
            EXPECT_GE(matched, 4) << road.name << " tile " << t + 1;
        }
    }
}

struct TileSpot {
    const char* kind;
    float along;   // share of the tile's length
    float across;  // metres right of the centre line
};

class WorldGroundBesideTiles : public WorldGround,
                               public ::testing::WithParamInterface<TileSpot> {};

// A crate dropped beside the road comes to rest on the field, level with the road
// beside it, on every kind of tile, inside and outside bends and by the joints.
TEST_P(WorldGroundBesideTiles, ACrateDroppedBesideTheRoadRestsOnTheField) {
    const TileSpot spot = GetParam();
    for (size_t r = 0; r < content->roads.size(); ++r) {
        const auto& tiles = content->roads[r].tiles;
        for (size_t t = 1; t + 1 < tiles.size(); ++t) {
            if (content->kinds[tiles[t]].name != spot.kind) continue;
            Road& road = tm().roads[r];
            layOut(road);
            const TilePath path(content->kinds[tiles[t]]);
            const hw::Vec3 ground = road.tiles[t]->transform().transformPoint(
                path.point(spot.along * path.length(), spot.across) + hw::Vec3(0.f, 0.02f, 0.f));
            EXPECT_NEAR(dropCrate(ground), ground.y + 1.f, 0.12f)
                << road.name << " tile " << t << " (" << spot.kind << ")";
            return;
        }
    }
    FAIL() << "no road has an inner " << spot.kind << " tile";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WorldGroundBesideTiles,
    ::testing::Values(TileSpot{"straight", 0.5f, -20.f}, TileSpot{"straight", 0.5f, 20.f},
                      TileSpot{"straight", 0.f, 30.f}, TileSpot{"curve_left", 0.5f, -20.f},
                      TileSpot{"curve_left", 0.5f, 20.f}, TileSpot{"curve_right", 1.f, -30.f},
                      TileSpot{"curve_right", 0.f, 30.f}, TileSpot{"climb", 0.5f, 20.f},
                      TileSpot{"climb", 0.5f, -20.f}, TileSpot{"descent", 0.25f, 20.f},
                      TileSpot{"village", 0.5f, 20.f}, TileSpot{"station", 0.5f, -20.f}),
    [](const auto& info) {
        std::string n = std::string(info.param.kind) + "_" +
                        std::to_string(static_cast<int>(info.param.along * 100.f)) + "pc_" +
                        (info.param.across < 0.f ? "left" : "right") +
                        std::to_string(static_cast<int>(std::abs(info.param.across)));
        return n;
    });

struct CitySpot {
    const char* name;
    float x, z;  // metres beyond the edge of the square (negative: inside), east and north
};

class WorldGroundAroundCities : public WorldGround,
                                public ::testing::WithParamInterface<CitySpot> {};

// A crate dropped outside the square of every city, beside its streets and at a
// corner, comes to rest on the margin level with the city.
TEST_P(WorldGroundAroundCities, ACrateDroppedOutsideTheSquareRestsOnTheMargin) {
    const CitySpot spot = GetParam();
    const auto& c = content->cities.front();
    City& city = *tm().citiesPool.front();
    tm().ShowCityNeighbors(city);
    const float half = 0.5f * c.size;
    auto coord = [&](float beyond) { return beyond < 0.f ? beyond : half + beyond; };
    const hw::Vec3 ground = city.transform().transformPoint({coord(spot.x), 0.f, coord(spot.z)});
    EXPECT_NEAR(dropCrate(ground), ground.y + 1.f, 0.12f) << spot.name;
}

INSTANTIATE_TEST_SUITE_P(Edges, WorldGroundAroundCities,
                         ::testing::Values(CitySpot{"EastBesideTheStreet", 20.f, -30.f},
                                           CitySpot{"NorthBesideTheStreet", -30.f, 20.f},
                                           CitySpot{"NorthEastCorner", 30.f, 30.f},
                                           CitySpot{"EastFarEdge", 36.f, -90.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real truck, put down on the grass beside its first road and beside the
// city, stands on its wheels there as it does on the street it starts on.
struct TruckOffTheRoad : haulway::testing::DriveFixture {};

TEST_F(TruckOffTheRoad, TheTruckStandsOnTheFieldAndOnTheCityMargin) {
    driven();
    startDrive();
    engine->stepFrames(120);
    hw::GameObject& truck = *gm().playerCar;
    auto* body = truck.getComponent<hw::Rigidbody>();
    ASSERT_TRUE(body);
    City& city = *TilesMaster::instance->activeCity;
    const float rest = truck.transform().position().y - city.transform().position().y;

    Tile* first = nullptr;
    for (auto& road : TilesMaster::instance->roads)
        if (road.startCity() == &city && road.tiles.front()->active)
            first = road.tiles.front().get();
    ASSERT_TRUE(first);
    const float half =
        glm::length(city.connectors.front()->transform().position() - city.transform().position());
    struct Spot {
        const char* name;
        hw::Vec3 ground;
    };
    const Spot spots[] = {
        {"beside the first tile", first->transform().transformPoint({20.f, 0.f, 20.f})},
        {"outside the city", city.transform().transformPoint({half + 20.f, 0.f, -half + 30.f})},
    };
    for (Spot s : spots) {
        auto hit = hw::PhysicsWorld::Of(*engine).raycast(s.ground + hw::Vec3(0.f, 10.f, 0.f),
                                                         hw::Vec3(0.f, -1.f, 0.f), 20.f);
        ASSERT_TRUE(hit && hit->gameObject->compareTag("Road")) << s.name << ": no ground";
        s.ground.y = hit->point.y;
        truck.transform().setPositionAndRotation(s.ground + hw::Vec3(0.f, rest + 0.5f, 0.f),
                                                 hw::math::Identity());
        body->setVelocity(hw::Vec3(0.f));
        body->setAngularVelocity(hw::Vec3(0.f));
        engine->stepFrames(180);
        EXPECT_NEAR(truck.transform().position().y, s.ground.y + rest, 0.15f) << s.name;
        EXPECT_LT(glm::length(body->velocity()), 0.3f) << s.name;
    }
}

// Driven at full throttle off the ground one can drive on, past the barrier at the end
// of a street without a road and across a road's field, the truck meets a fence and
// stays on the ground, never on the land drawn beyond.
TEST_F(TruckOffTheRoad, AFenceStopsTheTruckAtTheEdgeOfTheGround) {
    driven();
    startDrive();
    engine->stepFrames(60);
    hw::GameObject& truck = *gm().playerCar;
    auto* body = truck.getComponent<hw::Rigidbody>();
    City& city = *TilesMaster::instance->activeCity;
    const float height = city.transform().position().y;
    const std::string ends[] = {"Props/Barrier_N", "Props/Barrier_E", "Props/Barrier_S",
                                "Props/Barrier_W"};
    const hw::GameObject* barrier = nullptr;
    for (const std::string& end : ends)
        if (!barrier) barrier = city.gameObject().findChild(end);
    ASSERT_TRUE(barrier) << "a street of the first city ends at a barrier";
    Tile* first = nullptr;
    for (auto& road : TilesMaster::instance->roads)
        if (road.startCity() == &city && road.tiles.front()->active)
            first = road.tiles.front().get();
    ASSERT_TRUE(first);
    const hw::Transform& b = barrier->transform();
    struct Run {
        const char* name;
        hw::Vec3 from;
        hw::Quat heading;
    };
    const Run runs[] = {
        // Beside the barrier, heading on out of the city.
        {"past the barrier", b.transformPoint({12.f, 0.f, 0.f}), b.rotation()},
        {"across the field", first->transform().transformPoint({10.f, 0.f, 30.f}),
         first->transform().rotation() * hw::math::Euler(0.f, 90.f, 0.f)},
    };
    auto& console = hw::ConsoleDriver::Of(*engine, "Player");
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        truck.transform().setPositionAndRotation(run.from + hw::Vec3(0.f, 1.5f, 0.f), run.heading);
        body->setVelocity(hw::Vec3(0.f));
        body->setAngularVelocity(hw::Vec3(0.f));
        engine->stepFrames(30);
        const int crashes = vc().crashCount();
        console.hold({0.f, 1.f, 0.f});
        float lowest = 1e9f;
        for (int i = 0; i < 60 * 12; ++i) {
            engine->stepFrames(1);
            lowest = std::min(lowest, truck.transform().position().y);
        }
        console.hold({0.f, 0.f, 0.f});
        EXPECT_GT(lowest, height - 0.5f) << "it never sank below the ground";
        EXPECT_GT(vc().crashCount(), crashes) << "a fence stopped it";
    }
}

// Leaving the city over the grass beside a road, not on it: the road is laid out
// ahead all the same, so the truck drives on over the fields of its next tiles.
TEST_F(TruckOffTheRoad, DrivingOutOverTheFieldBesideARoadLaysTheRoadOut) {
    driven();
    startDrive();
    engine->stepFrames(120);
    hw::GameObject& truck = *gm().playerCar;
    auto* body = truck.getComponent<hw::Rigidbody>();
    City& city = *TilesMaster::instance->activeCity;
    // LYON's road north starts with a straight and a climb: straight out of the city.
    ASSERT_EQ(city.location, DataContainer::Location::LYON);
    Road* road = nullptr;
    for (auto& r : TilesMaster::instance->roads)
        if (r.name == "LYON-DIJON") road = &r;
    ASSERT_TRUE(road);
    const hw::Transform& first = road->tiles[0]->transform();
    const float rest = truck.transform().position().y - city.transform().position().y;
    truck.transform().setPositionAndRotation(first.transformPoint({18.f, rest + 0.3f, -10.f}),
                                             first.rotation());
    body->setVelocity(hw::Vec3(0.f));
    body->setAngularVelocity(hw::Vec3(0.f));
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    float lowest = 1e9f;
    for (int i = 0; i < 60 * 12; ++i) {
        engine->stepFrames(1);
        const hw::Vec3 p = first.inverseTransformPoint(truck.transform().position());
        lowest = std::min(lowest, p.y);
    }
    const hw::Vec3 end = first.inverseTransformPoint(truck.transform().position());
    EXPECT_GT(end.z, 100.f) << "the truck got past the first tile";
    EXPECT_GT(lowest, -0.5f) << "it never fell off the world";
    const Tile* on = TilesMaster::instance->activeTile.get();
    EXPECT_TRUE(on == road->tiles[1].get() || on == road->tiles[2].get())
        << "the truck is on the road's next tiles";
    EXPECT_TRUE(road->tiles.back()->active) << "the whole road is laid out";
}

}  // namespace

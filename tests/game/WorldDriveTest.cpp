// The world as a driver meets it: jumps across it, a saved place that is gone, a
// street end, the names of the cities, the stations' signs and the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/map/MapMaster.h"
#include "game/map/MapView.h"
#include "game/truck/StationSign.h"
#include "game/truck/Teleport.h"
#include "game/truck/TruckPlacement.h"
#include "game/truck/TruckRescue.h"
#include "game/world/TilesMaster.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

struct WorldDriveTest : testing::DriveFixture {
    hw::GameObject& truck() { return *gm().playerCar; }
    TilesMaster& tm() { return *TilesMaster::instance; }
    int rescues() { return engine->find("TruckRescue")->getComponent<TruckRescue>()->rescues(); }
    bool onWheels() {
        return truck().transform().up().y > 0.99f &&
               vc().groundedWheels() == static_cast<int>(vc().wheels().size());
    }
    // How far the truck rides above its rest height over the ground.
    float aboveRest() {
        const auto below = GroundBelow(*engine, truck().transform().position());
        return below ? *below - *RideHeight(truck()) : 1e9f;
    }
    void click(const std::string& path) {
        hw::GameObject* o = engine->find(path);
        ASSERT_TRUE(o) << path;
        o->getComponent<hw::Button>()->Click();
    }
    // The truck, just put down facing +x of `root`, is driven at full throttle for ten
    // seconds at a solid face across x = `face`: it meets it at speed, once, in a crash
    // that costs health, and stops against it.
    void expectStopsAgainst(const hw::Transform& root, float face) {
        engine->stepFrames(30);
        ASSERT_TRUE(onWheels());
        const float health = tc().healthCurrent;
        const int crashes = vc().crashCount();
        const float halfLength =
            0.5f * truck().findChild("Body")->getComponent<hw::BoxCollider>()->size().z;
        hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
        float fastest = 0.f, nearest = -1e9f;
        for (int i = 0; i < 10 * 60; ++i) {
            engine->stepFrames(1);
            fastest = std::max(fastest, vc().speed());
            nearest =
                std::max(nearest, root.inverseTransformPoint(truck().transform().position()).x);
        }
        EXPECT_GT(fastest, 30.f) << "at speed";
        EXPECT_EQ(vc().crashCount(), crashes + 1) << "one hit";
        EXPECT_LT(tc().healthCurrent, health) << "that costs health";
        EXPECT_LT(nearest + halfLength, face + 0.5f) << "the truck stopped at it";
        EXPECT_GT(nearest + halfLength, face - 3.f) << "against it";
        EXPECT_LT(vc().speed(), 5.f) << "and stays there";
        EXPECT_EQ(rescues(), 0);
    }
    // A live renderer or collider of the world, by its path and its place in a piece's space.
    struct Live {
        std::string path;
        hw::Vec3 at;
    };
    // The live renderers and colliders under the world's pieces: those of hidden pieces
    // in `hidden`, those within `reach` of `around` in `near`.
    void liveInWorld(const hw::Transform& around, float reach, std::vector<std::string>& hidden,
                     std::vector<Live>& near) {
        hidden.clear();
        near.clear();
        auto add = [&](const hw::Component& c, const char* kind) {
            hw::GameObject& o = c.gameObject();
            if (!c.isActiveAndEnabled() || !inPiece(o)) return;
            const std::string path = o.path() + " " + kind;
            if (!pieceShown(o)) hidden.push_back(path);
            const hw::Vec3 at = around.inverseTransformPoint(o.transform().position());
            if (glm::length(at) < reach) near.push_back({path, at});
        };
        for (hw::MeshRenderer* r : engine->findObjectsOfType<hw::MeshRenderer>())
            add(*r, "renderer");
        for (hw::Collider* c : engine->findObjectsOfType<hw::Collider>())
            add(*c, "collider");
    }
    // Those of `a` that `b` has not at the same place (within `slack` metres).
    static std::vector<std::string> missingFrom(const std::vector<Live>& a,
                                                const std::vector<Live>& b, float slack) {
        std::map<std::string, std::vector<hw::Vec3>> left;
        for (const Live& l : b)
            left[l.path].push_back(l.at);
        std::vector<std::string> out;
        for (const Live& l : a) {
            auto& places = left[l.path];
            auto it = std::find_if(places.begin(), places.end(), [&](const hw::Vec3& p) {
                return glm::length(p - l.at) < slack;
            });
            if (it == places.end()) {
                out.push_back(l.path);
                continue;
            }
            places.erase(it);
        }
        return out;
    }
    static bool inPiece(hw::GameObject& o) {
        for (hw::Transform* t = &o.transform(); t; t = t->parent())
            if (t->gameObject().getComponent<City>() || t->gameObject().getComponent<Tile>())
                return true;
        return false;
    }
    // The piece that holds `o`: its city or tile behaviour's active flag.
    static bool pieceShown(hw::GameObject& o) {
        for (hw::Transform* t = &o.transform(); t; t = t->parent()) {
            if (auto* c = t->gameObject().getComponent<City>()) return c->active;
            if (auto* tile = t->gameObject().getComponent<Tile>()) return tile->active;
        }
        return false;
    }
};

struct Jump {
    const char* target;
    const char* what;
};

class WorldTeleportTest : public WorldDriveTest, public ::testing::WithParamInterface<Jump> {};

// Wherever the jump goes, the piece there is shown around the target and the truck
// stands at the target's place in the world, on its wheels at its ride height.
TEST_P(WorldTeleportTest, TheTruckStandsAtTheTargetsPlaceInTheWorld) {
    driven();
    startDrive();
    engine->stepFrames(60);
    hw::GameObject* target = engine->find(GetParam().target);
    ASSERT_TRUE(target);
    const hw::Json reply = Teleport(*engine, GetParam().target);
    ASSERT_FALSE(reply.contains("error")) << reply.dump();
    EXPECT_TRUE(pieceShown(*target));
    const hw::Vec3 there = target->transform().position();
    engine->stepFrames(90);
    EXPECT_TRUE(pieceShown(*target));
    EXPECT_EQ(target->transform().position(), there) << "the piece stays where it was shown";
    const hw::Vec3 gap = truck().transform().position() - there;
    EXPECT_LT(glm::length(hw::Vec2(gap.x, gap.z)), 0.5f);
    EXPECT_TRUE(onWheels());
    EXPECT_NEAR(aboveRest(), 0.f, 0.1f);
    EXPECT_EQ(rescues(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WorldTeleportTest,
    ::testing::Values(Jump{"DIJON/Props/FuelStation", "HiddenCity"},
                      Jump{"R05_T02/Lanes/Fwd2", "TileNotLaidOut"},
                      Jump{"LYON/Props/RepairStation", "StationInTheShownCity"},
                      Jump{"R00_T10/Props/FuelStation", "StationOnARoadNotLaidOut"}),
    [](const auto& info) { return std::string(info.param.what); });

// A hidden piece leaves nothing of itself on: hidden pieces are parked at the origin,
// where a shown piece may stand, and anything of theirs left on (a speed zone's coloured
// patch and its trigger) lies across that piece's streets. LYON shown again at the
// origin, after a trip out along its road and a jump back, holds just what it held at the
// start, and nothing of any other piece.
TEST_F(WorldDriveTest, AHiddenPieceLeavesNothingOnAndACityShownAgainHoldsWhatItHeld) {
    driven();
    startDrive();
    engine->stepFrames(30);
    City& lyon = *tm().activeCity;
    ASSERT_EQ(lyon.location, DataContainer::Location::LYON);
    const float reach = 0.75f * lyon.trigger()->size().x;
    std::vector<std::string> hidden;
    std::vector<Live> first, again;
    liveInWorld(lyon.transform(), reach, hidden, first);
    EXPECT_EQ(hidden, std::vector<std::string>{}) << "on the first visit";
    ASSERT_GT(first.size(), 100u);

    for (const char* target : {"R00_T00/Lanes/Fwd5", "R00_T03/Lanes/Fwd1"}) {
        ASSERT_FALSE(Teleport(*engine, target).contains("error")) << target;
        engine->stepFrames(1);
    }
    engine->stepFrames(70);
    liveInWorld(lyon.transform(), reach, hidden, again);
    EXPECT_EQ(hidden, std::vector<std::string>{}) << "out on the road";
    ASSERT_FALSE(Teleport(*engine, "LYON/Lanes/N_Out2").contains("error"));
    engine->stepFrames(30);
    ASSERT_EQ(tm().activeCity.get(), &lyon);
    ASSERT_EQ(lyon.transform().position(), hw::Vec3(0.f)) << "shown where it was parked";
    liveInWorld(lyon.transform(), reach, hidden, again);
    EXPECT_EQ(hidden, std::vector<std::string>{}) << "back in the city";
    EXPECT_EQ(missingFrom(again, first, 0.3f), std::vector<std::string>{}) << "more than at first";
    EXPECT_EQ(missingFrom(first, again, 0.3f), std::vector<std::string>{}) << "less than at first";
}

// A continued drive whose saved tile does not exist starts in the chosen city at its
// spawn point, not at the saved place hundreds of metres away over nothing.
TEST_F(WorldDriveTest, ASavedPieceThatIsGoneStartsAtTheCitysSpawnPoint) {
    driven();
    startDrive();
    dc().loadGame = true;
    dc().tsd = TilesSavedData(false, 999, hw::Vec3(0.f), hw::math::Identity(), 0);
    dc().lastPos = {5000.f, 40.f, -5000.f};
    gm().MenuClick();
    engine->stepFrames(2);

    startProgram();
    startDrive(2);
    const hw::Transform& spawn = tm().activeCity->spawnPoint->transform();
    EXPECT_LT(glm::distance(truck().transform().position(), spawn.position()), 1.f);
    engine->stepFrames(120);
    EXPECT_TRUE(onWheels());
    EXPECT_EQ(rescues(), 0);
}

// Driven at full throttle into a street that no road continues, the truck stops at
// the barrier at its end and stays in the city.
TEST_F(WorldDriveTest, AStreetEndStopsATruckDrivenAtIt) {
    driven();
    startDrive();
    // BERN's north street has no road.
    ASSERT_FALSE(Teleport(*engine, "BERN/Lanes/N_Out3").contains("error"));
    City& bern = *tm().activeCity;
    ASSERT_EQ(bern.location, DataContainer::Location::BERN);
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    float lowest = 1e9f;
    for (int i = 0; i < 12 * 60; ++i) {
        engine->stepFrames(1);
        lowest = std::min(lowest,
                          bern.transform().inverseTransformPoint(truck().transform().position()).y);
    }
    const hw::Vec3 at = bern.transform().inverseTransformPoint(truck().transform().position());
    EXPECT_GT(at.z, 90.f) << "it got to the end of the street";
    EXPECT_LT(at.z, 112.f) << "and no further";
    EXPECT_GT(lowest, 0.f) << "it never left the ground";
    EXPECT_EQ(rescues(), 0);
    EXPECT_EQ(tm().activeCity.get(), &bern);
}

// The caption names the city the drive starts in, goes when the truck drives out,
// and names the next city it comes into for three seconds.
TEST_F(WorldDriveTest, TheCaptionNamesEachCityTheTruckEnters) {
    driven();
    startDrive();
    hw::GameObject& caption = *engine->find("HUD/CityName");
    const hw::Text& name = *caption.findChild("Name")->getComponent<hw::Text>();
    EXPECT_TRUE(caption.activeSelf());
    EXPECT_EQ(name.text, "LYON");
    ASSERT_FALSE(Teleport(*engine, "R00_T00/Lanes/Fwd5").contains("error"));
    engine->stepFrames(5);
    EXPECT_FALSE(caption.activeSelf()) << "out on the road";
    ASSERT_FALSE(Teleport(*engine, "GENEVA/SpawnPoint").contains("error"));
    engine->stepFrames(5);
    EXPECT_TRUE(caption.activeSelf());
    EXPECT_EQ(name.text, "GENEVA");
    engine->stepFrames(60 * 2);
    EXPECT_TRUE(caption.activeSelf());
    engine->stepFrames(60 * 1);
    EXPECT_FALSE(caption.activeSelf()) << "gone after three seconds";
}

// A station's sign tells the price the truck-condition master charges, and follows it.
TEST_F(WorldDriveTest, AStationsSignShowsItsPriceAndFollowsIt) {
    driven();
    startDrive();
    engine->stepFrames(2);
    for (const char* station : {"LYON/Props/FuelStation", "LYON/Props/RepairStation"}) {
        auto& sign = *engine->find(std::string(station) + "/Sign")->getComponent<StationSign>();
        int& price = sign.repairStation ? tc().repairPrice : tc().refillPrice;
        EXPECT_EQ(sign.shownPrice(), price) << station;
        price = 1234;
        engine->stepFrames(1);
        EXPECT_EQ(sign.shownPrice(), 1234) << station;
        const std::string words = std::string(sign.repairStation ? "REPAIR" : "FUEL") + "\n$1234";
        EXPECT_EQ(sign.front->text(), words) << station;
        EXPECT_EQ(sign.back->text(), words) << station;
    }
}

struct WorldMapTest : WorldDriveTest {
    MapView& view() { return *engine->find("HUD/MapScreen")->getComponent<MapView>(); }
    hw::Vec2 dot(const std::string& city) {
        return engine->find("HUD/MapScreen/Area/" + city)
            ->getComponent<hw::RectTransform>()
            ->anchoredPosition;
    }
};

// The map shows every city by name and every road, and stops the drive while open.
TEST_F(WorldMapTest, TheMapShowsTheCitiesAndRoadsAndStopsTheDrive) {
    driven();
    startDrive();
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    engine->stepFrames(60);
    click("HUD/MapButton");
    engine->stepFrames(2);
    EXPECT_EQ(timeScale(), 0.f);
    const hw::Vec3 stopped = truck().transform().position();
    engine->stepFrames(30);
    EXPECT_EQ(truck().transform().position(), stopped) << "the drive stands still";

    hw::GameObject& area = *engine->find("HUD/MapScreen/Area");
    int cities = 0, roads = 0;
    for (hw::Transform* t : area.transform().children()) {
        const std::string n = t->gameObject().name();
        if (n.rfind("Road ", 0) == 0) ++roads;
        if (auto* label = t->gameObject().findChild("Name")) {
            EXPECT_EQ(label->getComponent<hw::Text>()->text, n);
            ++cities;
        }
    }
    EXPECT_EQ(cities, static_cast<int>(tm().citiesPool.size()));
    EXPECT_EQ(roads, static_cast<int>(tm().roads.size()));
    // The map keeps its layout's proportions: LYON to GENEVA and LYON to DIJON scale alike.
    const hw::Vec3 lyon = tm().citiesPool[0]->mapPoint->transform().localPosition();
    const hw::Vec3 geneva = tm().citiesPool[1]->mapPoint->transform().localPosition();
    const hw::Vec3 dijon = tm().citiesPool[2]->mapPoint->transform().localPosition();
    EXPECT_NEAR(glm::distance(dot("GENEVA"), dot("LYON")) / glm::distance(geneva, lyon),
                glm::distance(dot("DIJON"), dot("LYON")) / glm::distance(dijon, lyon), 1e-3f);

    click("HUD/MapScreen/Close");
    engine->stepFrames(30);
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_GT(glm::distance(truck().transform().position(), stopped), 1.f) << "and drives on";
}

// On a road the marker stands between the road's two cities, where the map master
// puts it; the running job's destination, once marked, is ringed.
TEST_F(WorldMapTest, TheMarkerMovesAlongTheRoadAndTheDestinationIsRinged) {
    driven();
    startDrive();
    click("HUD/MapButton");
    engine->stepFrames(1);
    EXPECT_LT(glm::distance(view().markerPlace(), dot("LYON")), 0.5f);
    click("HUD/MapScreen/Close");
    // LYON-DIJON has 20 tiles: on its sixth, the marker is 6/21 of the way.
    ASSERT_FALSE(Teleport(*engine, "R01_T05/Lanes/Fwd3").contains("error"));
    engine->stepFrames(5);
    click("HUD/MapButton");
    engine->stepFrames(1);
    const hw::Vec2 want = dot("LYON") + (6.f / 21.f) * (dot("DIJON") - dot("LYON"));
    EXPECT_LT(glm::distance(view().markerPlace(), want), 0.5f);

    hw::GameObject& ring = *engine->find("HUD/MapScreen/Area/Destination");
    EXPECT_FALSE(ring.activeSelf());
    view().destination = tm().citiesPool[1];
    engine->stepFrames(1);
    EXPECT_TRUE(ring.activeSelf());
    EXPECT_EQ(ring.getComponent<hw::RectTransform>()->anchoredPosition, dot("GENEVA"));
    view().destination.reset();
    engine->stepFrames(1);
    EXPECT_FALSE(ring.activeSelf());
}

class WorldBuildingDriveTest : public WorldDriveTest,
                               public ::testing::WithParamInterface<const char*> {};

// Driven at full throttle across a street into the building on its far side, the
// truck stops against the wall: one hit, reported as a crash that costs health.
TEST_P(WorldBuildingDriveTest, ATruckDrivenIntoABuildingStopsAgainstIt) {
    driven();
    startDrive();
    ASSERT_FALSE(Teleport(*engine, std::string(GetParam()) + "/Lanes/N_Out3").contains("error"));
    engine->stepFrames(30);
    City& city = *tm().activeCity;
    ASSERT_EQ(city.gameObject().name(), GetParam());
    ASSERT_TRUE(city.cityBlock);
    // The building nearest the crossing on the north street's east side.
    const hw::Transform& root = city.transform();
    hw::GameObject* building = nullptr;
    for (hw::Transform* t : city.cityBlock->transform().children()) {
        const hw::Vec3 p = root.inverseTransformPoint(t->position());
        if (p.x > 0.f && p.z > 0.f &&
            (!building || glm::length(p) < glm::length(root.inverseTransformPoint(
                                               building->transform().position()))))
            building = &t->gameObject();
    }
    ASSERT_TRUE(building);
    const auto* drawn = building->getComponent<hw::MeshRenderer>();
    ASSERT_TRUE(drawn && drawn->mesh());
    const hw::Vec3 centre = root.inverseTransformPoint(building->transform().position());
    const float face = centre.x + drawn->mesh()->boundsMin().x;  // its west wall as drawn
    // 45 m back from the wall, across the north street, facing east.
    PlaceTruck(truck(), root.transformPoint({face - 45.f, 0.f, centre.z}),
               root.eulerAngles().y + 90.f);
    expectStopsAgainst(root, face);
}

INSTANTIATE_TEST_SUITE_P(Cities, WorldBuildingDriveTest,
                         ::testing::Values("LYON", "BERN", "MILAN", "NEWCITY"));

}  // namespace
}  // namespace haulway

namespace haulway {
namespace {

struct Roadside {
    const char* tile;
    bool house;  // a village house, else a tree
    const char* what;
};

class WorldRoadsideDriveTest : public WorldDriveTest,
                               public ::testing::WithParamInterface<Roadside> {};

// Driven at full throttle over the field at the first house or tree on the left of a
// road, the truck stops against its wall or trunk: one hit, a crash that costs health.
TEST_P(WorldRoadsideDriveTest, ATruckDrivenAtItStopsAgainstIt) {
    driven();
    startDrive();
    const std::string name = GetParam().tile;
    ASSERT_FALSE(Teleport(*engine, name + "/Lanes/Fwd1").contains("error"));
    engine->stepFrames(30);
    hw::GameObject* piece = engine->find(name);
    ASSERT_TRUE(piece);
    const Tile& tile = *piece->getComponent<Tile>();
    ASSERT_TRUE(tile.active && tile.cityBlock);
    const hw::Transform& root = tile.transform();
    hw::GameObject* target = nullptr;
    float first = 1e9f;
    for (hw::Transform* t : tile.cityBlock->transform().children()) {
        const auto* box = t->gameObject().getComponent<hw::BoxCollider>();
        const hw::Vec3 p = root.inverseTransformPoint(t->position());
        if (box && (box->size().x > 2.f) == GetParam().house && p.x < 0.f && p.z < first) {
            target = &t->gameObject();
            first = p.z;
        }
    }
    ASSERT_TRUE(target);
    const auto* box = target->getComponent<hw::BoxCollider>();
    const hw::Vec3 centre = root.inverseTransformPoint(target->transform().position());
    const float face = centre.x - 0.5f * box->size().x;  // its side away from the road
    // Near the field's outer edge, facing the road.
    PlaceTruck(truck(), root.transformPoint({-45.f, 0.f, centre.z}), root.eulerAngles().y + 90.f);
    expectStopsAgainst(root, face);
}

// LYON-GENEVA: a straight first tile with trees, and a village.
INSTANTIATE_TEST_SUITE_P(Roads, WorldRoadsideDriveTest,
                         ::testing::Values(Roadside{"R00_T00", false, "Tree"},
                                           Roadside{"R00_T08", true, "VillageHouse"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace haulway

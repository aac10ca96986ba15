/*
 * Drives a TilesMaster through city entries, tile entries, saves and restores, and checks which
 * pieces are active and where they stand. Most tests build a two-city world, call
 * ShowCityNeighbors and then ShowRoad, and compare the active names or the tile positions. Default
 * calls are judged as soon as they return; calls with FarTiles::Spread are judged after stepping
 * the engine until layingOut and hidingTiles are both false. Two of the spread tests first run the
 * same entry the default way and keep its result as the reference. A road's end tile is entered
 * only after its city has put the road ends out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/truck/Teleport.h"
#include "tests/game/WorldTestKit.h"

using namespace haulway;
using haulway::testing::BuiltWorld;
using haulway::testing::FixtureContent;
using haulway::testing::GameKit;
using haulway::testing::Heading;
using haulway::testing::HeadingGap;

namespace {

// Names go into a set, so the result does not depend on pool order. A tile that is waiting to be
// hidden still counts for as long as its active flag is set.
std::set<std::string> Shown(TilesMaster& tm) {
    std::set<std::string> out;
    for (auto& c : tm.citiesPool)
        if (c->active) out.insert(c->gameObject().name());
    for (auto& t : tm.tilesPool)
        if (t->active) out.insert(t->gameObject().name());
    return out;
}

// Hidden tiles are listed too, in pool order, so two lists taken at different times can be
// compared index by index.
std::vector<hw::Vec3> TilePlaces(TilesMaster& tm) {
    std::vector<hw::Vec3> out;
    for (auto& t : tm.tilesPool)
        out.push_back(t->transform().position());
    return out;
}

// Lists of different length never match. The tolerance absorbs the float rounding that builds up
// when a road is laid out again from its other end.
bool SamePlaces(const std::vector<hw::Vec3>& a, const std::vector<hw::Vec3>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (glm::length(a[i] - b[i]) > 1e-3f) return false;
    return true;
}

// Only the position and the heading around the vertical axis are compared; a difference in pitch
// or roll would pass.
void ExpectSamePlace(const hw::Transform& a, const hw::Transform& b) {
    EXPECT_LT(glm::length(a.position() - b.position()), 1e-3f);
    EXPECT_LT(HeadingGap(Heading(a), Heading(b)), 0.01f);
}

class WorldStreamingTest : public ::testing::Test {
  protected:
    // Must stay above tm, which is bound to the master inside it. The test framework makes a new
    // fixture object for each test, so no test sees tiles left out by another.
    BuiltWorld w{FixtureContent()};
    TilesMaster& tm = *w.tm;
};

TEST_F(WorldStreamingTest, StartsInTheChosenCityAloneAndShowsItsRoadEndsOnEntry) {
    EXPECT_TRUE(tm.init);
    EXPECT_EQ(tm.activeCity.get(), &w.city(0));
    EXPECT_EQ(Shown(tm), (std::set<std::string>{"A"}));
    // Two roads end at A, one of them with both ends: three end tiles come out.
    tm.ShowCityNeighbors(w.city(0));
    // R01_T04 is the last of the loop road's five tiles. R00_T03 is absent because that end of the
    // road belongs to city B.
    EXPECT_EQ(Shown(tm), (std::set<std::string>{"A", "R00_T00", "R01_T00", "R01_T04"}));
}

TEST(WorldStart, TakesTheCityOfTheChosenLocationOrElseTheFirst) {
    struct Case {
        DataContainer::Location location;
        int city;
    };
    // GENEVA is city B, at index 1. No fixture city has MUNICH, so the start falls back to index
    // 0.
    for (Case c :
         {Case{DataContainer::Location::GENEVA, 1}, Case{DataContainer::Location::MUNICH, 0}}) {
        // Each case needs its own kit, because the location has to be in the record before the
        // world is built.
        GameKit kit;
        kit.record().location = c.location;
        TilesMaster& tm = kit.buildWorld(FixtureContent());
        EXPECT_EQ(tm.activeCity.get(), tm.citiesPool[c.city].get());
    }
}

TEST_F(WorldStreamingTest, EndTileLaysOutTheRoadWithTheCityTurnedOnlyAtTheFinish) {
    Road& road = w.road(0);
    tm.ShowCityNeighbors(w.city(0));
    tm.ShowRoad(w.tile(0, 0));
    // The loop road's two end tiles are gone, while A stays because the entered tile joins it.
    EXPECT_EQ(Shown(tm), (std::set<std::string>{"A", "R00_T00", "R00_T01", "R00_T02", "R00_T03"}));
    EXPECT_LT(HeadingGap(Heading(road.startCityCon->transform()),
                         Heading(w.tile(0, 0).rearCon->transform())),
              0.01f);

    // On along the road to the last tile: B comes out against it, turned around.
    const auto before = TilePlaces(tm);
    tm.ShowRoad(w.tile(0, 1));
    // Tile 1 touches no city, so A goes and only the four road tiles are left.
    EXPECT_EQ(Shown(tm), (std::set<std::string>{"R00_T00", "R00_T01", "R00_T02", "R00_T03"}));
    EXPECT_TRUE(SamePlaces(TilePlaces(tm), before)) << "an inner tile leaves the road as it lies";
    tm.ShowRoad(w.tile(0, 3));
    EXPECT_EQ(Shown(tm), (std::set<std::string>{"B", "R00_T00", "R00_T01", "R00_T02", "R00_T03"}));
    EXPECT_TRUE(SamePlaces(TilePlaces(tm), before))
        << "laid out again backwards, the road stays where it was";
    // The finish connector faces against the last tile's front connector, hence the half turn
    // added here; the start connector above matches its tile without one.
    EXPECT_LT(HeadingGap(Heading(road.finishCityCon->transform()),
                         Heading(w.tile(0, 3).frontCon->transform()) + 180.f),
              0.01f);
    EXPECT_LT(glm::length(road.finishCityCon->transform().position() -
                          w.tile(0, 3).frontCon->transform().position()),
              1e-3f);
    // Everything not shown is parked at the origin.
    EXPECT_EQ(w.city(0).transform().position(), hw::Vec3(0.f));
    EXPECT_EQ(tm.activeTile.get(), &w.tile(0, 3));
    // Entering a tile clears the active city, so a tile and a city are not both current.
    EXPECT_FALSE(tm.activeCity);
}

TEST_F(WorldStreamingTest, EnteringTheLastTileFromItsCityShowsTheCityAgainInPlace) {
    // City 1 is B, where road 0 finishes, so its last tile, index 3, is already out as a road end
    // before it is entered.
    tm.ShowCityNeighbors(w.city(1));
    // Copied by value before the road is laid out, since the city may be moved by the next call.
    hw::Vec3 cityAt = w.city(1).transform().position();
    tm.ShowRoad(w.tile(0, 3));
    EXPECT_TRUE(w.city(1).active);
    EXPECT_LT(glm::length(w.city(1).transform().position() - cityAt), 1e-3f);
    // City B and the four tiles of road 0.
    EXPECT_EQ(Shown(tm).size(), 5u);
}

TEST_F(WorldStreamingTest, AlreadyActiveEndTileIsReportedAndShownAgain) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local errors list, so it has to be removed before this
    // test returns.
    int sink = hw::Log::AddSink([&](const hw::LogLine& l) {
        if (l.level == hw::LogLevel::Error) errors.push_back(l.text);
    });
    tm.ShowCityNeighbors(w.city(0));
    // Showing A's neighbors has already brought out R01_T00, so this activates a tile that is
    // active. The call is expected to log one error and still leave the tile shown.
    w.road(1).ActivateFirstTile();
    hw::Log::RemoveSink(sink);
    EXPECT_EQ(errors, (std::vector<std::string>{"Already activate!R01_T00"}));
    EXPECT_TRUE(w.tile(1, 0).active);
}

// Cities and tiles show alike: a piece shown again while it is shown ends with one copy
// of its block, the earlier one gone at the frame's end, and hiding it takes that one.
TEST_F(WorldStreamingTest, APieceShownAgainWhileShownKeepsOneBlock) {
    tm.ShowCityNeighbors(w.city(0));
    City& city = w.city(0);
    Tile& tile = w.tile(1, 0);
    // The block member is a reference to the handle inside the city or tile, so reading it after
    // activate gives the new copy, not the one from when the table was made.
    struct Piece {
        const char* what;
        hw::GameObject& root;
        hw::Handle<hw::GameObject>& block;
        std::function<void()> activate, deactivate;
    } pieces[] = {
        {"a city", city.gameObject(), city.cityBlock, [&] { city.Activate(); },
         [&] { city.Deactivate(); }},
        {"a tile", tile.gameObject(), tile.cityBlock, [&] { tile.Activate(); },
         [&] { tile.Deactivate(); }},
    };
    // Counts direct children by name; a block nested deeper would not be found.
    auto blocks = [](const Piece& p, const std::string& name) {
        int n = 0;
        for (const hw::Transform* child : p.root.transform().children())
            n += child->gameObject().name() == name;
        return n;
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.what);
        ASSERT_TRUE(p.block);
        // A copy of the handle, unlike the reference in Piece, so it keeps pointing at the first
        // block and turns false once that object is destroyed.
        const hw::Handle<hw::GameObject> earlier = p.block;
        // Taken now because the block can no longer be asked for its name after it is destroyed.
        const std::string name = earlier->name();
        EXPECT_EQ(blocks(p, name), 1);
        p.activate();
        // Right after activate both copies may still hang under the root; the count is meaningful
        // only after a frame has passed.
        w.engine.step(1.0 / 60.0);
        EXPECT_FALSE(earlier) << "the earlier copy is destroyed";
        ASSERT_TRUE(p.block);
        EXPECT_EQ(blocks(p, name), 1);
        p.deactivate();
        w.engine.step(1.0 / 60.0);
        EXPECT_FALSE(p.block);
        EXPECT_EQ(blocks(p, name), 0);
    }
}

TEST_F(WorldStreamingTest, SavesTheTileWithItsRoadOrTheCity) {
    tm.ShowCityNeighbors(w.city(0));
    TilesSavedData inCity = tm.SaveTilesData();
    EXPECT_TRUE(inCity.city);
    EXPECT_EQ(inCity.index, 0);
    EXPECT_EQ(inCity.roadInd, 0);

    tm.ShowRoad(w.tile(1, 4));  // the loop road, entered at its last tile
    TilesSavedData onTile = tm.SaveTilesData();
    EXPECT_FALSE(onTile.city);
    // The saved index is the one tileIndex gives for the whole world, not the tile's place 4
    // within its road; the road is saved separately as roadInd.
    EXPECT_EQ(onTile.index, tm.tileIndex(&w.tile(1, 4)));
    EXPECT_EQ(onTile.roadInd, 1);
    EXPECT_EQ(onTile.getPos(), w.tile(1, 4).transform().position());
}

// A drive saved on an inner tile goes on with its road laid out both ways.
TEST(WorldRestore, AnInnerTileComesBackWithItsWholeRoad) {
    // Declared outside the inner block so that the first world is gone before the second is built,
    // and only the saved data passes between them.
    TilesSavedData saved;
    {
        BuiltWorld w(FixtureContent());
        w.tm->ShowCityNeighbors(w.city(0));
        w.tm->ShowRoad(w.tile(0, 0));
        w.tm->ShowRoad(w.tile(0, 2));
        saved = w.tm->SaveTilesData();
    }
    GameKit kit;
    // The flag and the saved data must both be in the record before buildWorld, which restores
    // from them.
    kit.record().loadGame = true;
    kit.record().tsd = saved;
    TilesMaster& tm = kit.buildWorld(FixtureContent());
    Road& road = tm.roads[0];
    EXPECT_EQ(tm.activeTile.get(), road.tiles[2].get());
    // Tile 2 is an inner tile of four, so no city comes back with it.
    EXPECT_EQ(Shown(tm), (std::set<std::string>{"R00_T00", "R00_T01", "R00_T02", "R00_T03"}));
    EXPECT_EQ(road.tiles[2]->transform().position(), saved.getPos());
    // Four tiles have three joints: at i = 0 the rear of tile 1 must lie on the front of tile 0,
    // and at i = 2 the rear of tile 3 on the front of tile 2.
    for (int i = 0; i < 3; ++i)
        ExpectSamePlace(road.tiles[i + 1]->rearCon->transform(),
                        road.tiles[i]->frontCon->transform());
}

TEST(WorldRestore, AMissingSavedPieceFallsBackToTheChosenCity) {
    GameKit kit;
    kit.record().loadGame = true;
    // The fixture's roads hold nine tiles, 4 + 5, so tile index 99 names none of them.
    kit.record().tsd = TilesSavedData(false, 99, hw::Vec3(0.f), hw::math::Identity(), 0);
    TilesMaster& tm = kit.buildWorld(FixtureContent());
    EXPECT_EQ(tm.activeCity.get(), tm.citiesPool[0].get());
}

// The streaming runs on trigger entries: the test body moved by teleport enters a tile.
TEST_F(WorldStreamingTest, ATeleportedPlayerEntersTheTileAndLaysOutItsRoad) {
    tm.ShowCityNeighbors(w.city(0));
    hw::GameObject& body = w.engine.createObject("Player");
    body.setTag("Player");
    body.addComponent<hw::Rigidbody>().setKinematic(true);
    body.addComponent<hw::BoxCollider>().setSize({2.f, 2.f, 4.f});
    w.engine.step(1.0 / 60.0);
    hw::Json reply = Teleport(w.engine, "R00_T00/BlockPlace");
    EXPECT_EQ(reply.value("teleport", ""), "R00_T00/BlockPlace");
    // Moves the body on from the teleport target along the tile's own forward direction; 20 is
    // half the fixture's tile length of 40.
    body.transform().translate(w.tile(0, 0).transform().forward() * 20.f + hw::Vec3(0.f, 1.f, 0.f));
    w.engine.stepFrames(2);
    EXPECT_EQ(tm.activeTile.get(), &w.tile(0, 0));
    // The city's other road ends go over the next frames, as the road comes out.
    for (int frame = 0; frame < 10 && (tm.layingOut() || tm.hidingTiles()); ++frame)
        w.engine.step(1.0 / 60.0);
    // City A and the four tiles of road 0, with the loop road's ends gone.
    EXPECT_EQ(Shown(tm).size(), 5u);
    EXPECT_TRUE(Teleport(w.engine, "NoSuchThing").contains("error"));
}

// Entered during a drive, a road's far tiles come out over the next frames and the other
// tiles go over the frames after, no more of them a frame than come out; once it is all
// done, the world is the one that laying out the road at once gives.
TEST_F(WorldStreamingTest, ASpreadLayoutEndsWithTheRoadLaidOutAtOnce) {
    struct Case {
        int road;
        bool fromStart;
    };
    // Both roads are entered from both ends. Road 1 starts and finishes at A, so its two cases
    // share a city and differ only in the tile entered.
    for (Case c : {Case{0, true}, Case{0, false}, Case{1, true}, Case{1, false}}) {
        Road& road = w.road(c.road);
        City& city = c.fromStart ? *road.startCity() : *road.finishCity();
        Tile& entered = c.fromStart ? *road.tiles.front() : *road.tiles.back();
        const std::string label = road.name + (c.fromStart ? " from its start" : " from its end");
        tm.ShowCityNeighbors(city);
        tm.ShowRoad(entered);
        // The result of the layout at once, kept as the reference for the spread run below.
        const auto shown = Shown(tm);
        const auto places = TilePlaces(tm);
        const TilesSavedData saved = tm.SaveTilesData();

        tm.ShowCityNeighbors(city);
        // Cleared by hand so that the check after the spread entry shows that ShowRoad sets the
        // flag itself, not that it was left over from the reference run.
        road.active = false;
        // Tiles waiting to be hidden are left out. This matters on the loop road, whose other end
        // may still be active from the city view when the layout begins.
        auto laid = [&] {
            size_t n = 0;
            for (const auto& t : road.tiles)
                n += t->active && !t->hidePending();
            return n;
        };
        tm.ShowRoad(entered, TilesMaster::FarTiles::Spread);
        // The entered tile and its near tiles must be out before any frame has run.
        EXPECT_EQ(laid(), 1u + TilesMaster::NearTiles) << label;
        EXPECT_TRUE(tm.layingOut()) << label;
        EXPECT_TRUE(road.active) << label;
        // The limit of 20 frames turns a layout that never finishes into a failed check below
        // instead of an endless loop.
        for (int frame = 0; frame < 20 && (tm.layingOut() || tm.hidingTiles()); ++frame) {
            const size_t shownBefore = Shown(tm).size();
            w.engine.step(1.0 / 60.0);
            const size_t shownAfter = Shown(tm).size();
            // Tiles can come out and go in the same frame, so only a net drop is measured. The
            // condition also keeps the unsigned subtraction from wrapping when the count grows.
            if (shownAfter < shownBefore) {
                EXPECT_LE(shownBefore - shownAfter, static_cast<size_t>(TilesMaster::TilesPerFrame))
                    << label;
            }
        }
        EXPECT_FALSE(tm.layingOut()) << label;
        EXPECT_FALSE(tm.hidingTiles()) << label;
        EXPECT_EQ(Shown(tm), shown) << label;
        EXPECT_TRUE(SamePlaces(TilePlaces(tm), places)) << label;
        const TilesSavedData again = tm.SaveTilesData();
        EXPECT_EQ(again.index, saved.index) << label;
        EXPECT_EQ(again.roadInd, saved.roadInd) << label;
        EXPECT_LT(glm::length(again.getPos() - saved.getPos()), 1e-3f) << label;
    }
}

// Driven into a city from a laid-out road, the road behind goes over the next frames, no
// more of it a frame than a layout shows, while the city's road ends stand at once where
// they would; then the world is the one that the entry at once gives.
TEST_F(WorldStreamingTest, ACityEnteredFromItsRoadHidesTheRoadOverTheNextFrames) {
    Road& road = w.road(0);
    City& city = *road.finishCity();
    tm.ShowCityNeighbors(*road.startCity());
    tm.ShowRoad(*road.tiles.front());
    tm.ShowCityNeighbors(city);
    // Reference state from the entry at once; the same drive is then repeated with the spread
    // entry.
    const auto shown = Shown(tm);
    const auto places = TilePlaces(tm);

    tm.ShowCityNeighbors(*road.startCity());
    tm.ShowRoad(*road.tiles.front());
    tm.ShowCityNeighbors(city, TilesMaster::FarTiles::Spread);
    EXPECT_TRUE(tm.hidingTiles());
    // The last tile of road 0 is also B's road end, so it must not be queued for hiding with the
    // rest of the road.
    EXPECT_TRUE(road.tiles.back()->active && !road.tiles.back()->hidePending())
        << "the city's road end stays";
    for (int frame = 0; frame < 20 && tm.hidingTiles(); ++frame) {
        const size_t before = Shown(tm).size();
        w.engine.step(1.0 / 60.0);
        // Nothing new may come out here: if the count grew, the unsigned difference would wrap to
        // a huge number and fail this check.
        EXPECT_LE(before - Shown(tm).size(), static_cast<size_t>(TilesMaster::TilesPerFrame));
    }
    EXPECT_FALSE(tm.hidingTiles());
    EXPECT_EQ(Shown(tm), shown);
    EXPECT_TRUE(SamePlaces(TilePlaces(tm), places));
}

// Hiding the road before its far tiles are out keeps them hidden.
TEST_F(WorldStreamingTest, ASpreadLayoutStopsWhenItsRoadIsHidden) {
    struct Case {
        const char* what;
        void (*hide)(BuiltWorld&);
        std::set<std::string> shown;
    };
    // Returning to the city leaves both ends of the loop road out, as they are A's road ends;
    // taking the road down leaves A alone.
    const Case cases[] = {
        {"back into the city",
         [](BuiltWorld& b) { b.tm->ShowCityNeighbors(b.city(0)); },
         {"A", "R00_T00", "R01_T00", "R01_T04"}},
        {"road taken down", [](BuiltWorld& b) { b.road(1).Deactivate(); }, {"A"}},
    };
    for (const Case& c : cases) {
        tm.ShowCityNeighbors(w.city(0));
        tm.ShowRoad(w.tile(1, 0), TilesMaster::FarTiles::Spread);
        // Without this the case would prove nothing, since a finished layout has nothing left to
        // stop.
        ASSERT_TRUE(tm.layingOut()) << c.what;
        c.hide(w);
        // Gives leftover far tiles several frames in which they would come out if the layout were
        // still running.
        w.engine.stepFrames(5);
        EXPECT_FALSE(tm.layingOut()) << c.what;
        EXPECT_EQ(Shown(tm), c.shown) << c.what;
    }
}

}  // namespace

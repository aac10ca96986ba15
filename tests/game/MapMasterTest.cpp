/*
 * Checks that the player's mark on the map stands at the right share of the line between two
 * cities as the truck moves from tile to tile and into the far city.
 */
#include <gtest/gtest.h>

#include "game/map/MapMaster.h"
#include "tests/game/WorldTestKit.h"

using namespace haulway;

namespace {

// The fixture world's road A-B has four tiles: the marker steps a fifth of the way per tile.
TEST(MapMasterTest, MarkerStandsOnTheCityOrAtItsTilesFifthOfTheRoad) {
    haulway::testing::BuiltWorld w(haulway::testing::FixtureContent());
    hw::GameObject& map = w.engine.createObject("Map");
    const hw::Vec3 a(0.f, 0.f, 0.f), b(100.f, 50.f, 0.f);
    for (int i = 0; i < 2; ++i) {
        // Points and mark share the map as parent, so their local positions can be compared
        // directly.
        hw::GameObject& p = w.engine.createObject(i ? "B" : "A", &map.transform());
        p.transform().setLocalPosition(i ? b : a);
        w.city(i).mapPoint = &p;
    }
    hw::GameObject& mark = w.engine.createObject("PlayerMark", &map.transform());
    w.engine.createObject("MapMaster").addComponent<MapMaster>().playerMark = &mark;

    struct Step {
        int tile;  // -1: in city B
        float fraction;
    };
    w.tm->ShowCityNeighbors(w.city(0));
    w.tm->ShowRoad(w.tile(0, 0));
    for (Step s : {Step{0, 0.2f}, Step{1, 0.4f}, Step{3, 0.8f}, Step{-1, 1.f}}) {
        if (s.tile >= 0)
            w.tm->ShowRoad(w.tile(0, s.tile));
        else
            w.tm->ShowCityNeighbors(w.city(1));
        w.engine.step(1.0 / 60.0);
        // Tile k stands at (k + 1) / 5 of the way: tile 1 gives 0.4, so the mark belongs at (40,
        // 20, 0).
        const hw::Vec3 want = a + s.fraction * (b - a);
        EXPECT_LT(glm::length(mark.transform().localPosition() - want), 1e-4f) << "tile " << s.tile;
    }
}

}  // namespace

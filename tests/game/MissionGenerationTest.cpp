// Job offers at a mission point: destinations, the draws in their order, the
// road distance whatever the pieces' places, and the reward's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "game/jobs/MissionMaster.h"
#include "game/jobs/MissionPoint.h"
#include "game/jobs/RoadRoute.h"
#include "game/save/Mission.h"
#include "tests/game/WorldTestKit.h"

namespace haulway {
namespace {

// The tests share one world, built once for the suite. Each test asks a mission point for its jobs
// through offersAt and compares them with the content or with a second random generator.
class MissionGeneration : public testing::RealWorldSuite {
  protected:
    static void SetUpTestSuite() {
        RealWorldSuite::SetUpTestSuite();
        // The base set-up comes first because the component is added to the world it builds. mm()
        // then reaches this component through its static instance.
        world->engine.createObject("MissionMaster").addComponent<MissionMaster>();
        // A truck with its capacity raised twice.
        dc().trucksData.resize(1);
        // By the reward rule tested below, level 2 adds 2 * 500 = 1000 to every job.
        dc().trucksData[0].upgData.capacity = 2;
        dc().lastTruck = 0;
    }
    static MissionMaster& mm() { return *MissionMaster::instance; }
    static DataContainer& dc() { return world->dc; }
    // Returns a reference, so a location missing from the pool throws instead of giving null.
    static City& city(DataContainer::Location l) {
        for (auto& c : tm().citiesPool)
            if (c->location == l) return *c;
        throw std::runtime_error("no such city");
    }
    // Reseeding before every call makes the draws depend on the seed alone, not on the tests or
    // calls that ran earlier. The list is returned as a copy, so results of several calls can be
    // held side by side and compared.
    static std::vector<Mission> offersAt(City& c, int point, uint32_t seed) {
        world->engine.random().seed(seed);
        mm().RandomizeMissions(*c.missionPoints[static_cast<size_t>(point)]);
        return dc().missions;
    }
    static int capacity() { return dc().trucksData[0].upgData.capacity; }
};

TEST_F(MissionGeneration, EachNeighbourGetsOneJobWhenTheyAreAsManyAsTheSlots) {
    for (auto& c : tm().citiesPool) {
        const size_t n = c->neighbors.size();
        std::set<const City*> reached;
        // When neighbours and slots differ in number, destinations are drawn and may repeat, so
        // one list need not show them all. Twenty seeds of three jobs give 60 chances to reach
        // each neighbour, and fixed seeds keep the outcome repeatable.
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            const auto jobs = offersAt(*c, 1, seed);
            ASSERT_EQ(jobs.size(), 3u);
            for (size_t i = 0; i < jobs.size(); ++i) {
                const Mission& job = jobs[i];
                EXPECT_EQ(job.startCity(), c.get());
                EXPECT_EQ(job._startPoint, 1);
                EXPECT_FALSE(job.active);
                // With equal counts nothing is drawn: slot i goes to neighbour i, which also keeps
                // the index within the list.
                if (n == jobs.size()) {
                    EXPECT_EQ(job.finishCity(), c->neighbors[i].get())
                        << c->gameObject().name() << " slot " << i;
                }
                ASSERT_NE(std::find(c->neighbors.begin(), c->neighbors.end(), job.finishCity()),
                          c->neighbors.end());
                EXPECT_NE(job.finishPoint(), nullptr);
                EXPECT_NE(std::find(job.cargoTypes.begin(), job.cargoTypes.end(), job.cargoType),
                          job.cargoTypes.end());
                // The set drops repeats, and the check above admits neighbours only, so its size
                // equals n exactly when every neighbour was reached.
                reached.insert(job.finishCity());
            }
        }
        EXPECT_EQ(reached.size(), n) << c->gameObject().name() << ": every neighbour is offered";
    }
}

// Per slot: cargo, the destination (only when neighbours and slots differ in
// number), the delivery point, the reward.
TEST_F(MissionGeneration, TheDrawsComeInTheirOrder) {
    for (auto location : {DataContainer::Location::LYON, DataContainer::Location::MUNICH}) {
        City& start = city(location);
        const auto jobs = offersAt(start, 0, 42);
        // A second generator with the same seed replays the draws. The calls on r must keep the
        // generator's order: one draw too many, too few or out of place shifts every value after
        // it, in later slots too.
        hw::Random r(42);
        // When the counts match, the destination uses up no draw, so r must not be advanced for
        // it.
        const bool drawn = start.neighbors.size() != jobs.size();
        for (size_t i = 0; i < jobs.size(); ++i) {
            const Mission& job = jobs[i];
            EXPECT_EQ(job.cargoType, job.cargoTypes[static_cast<size_t>(
                                         r.range(0, static_cast<int>(job.cargoTypes.size())))]);
            const City* finish = drawn ? start
                                             .neighbors[static_cast<size_t>(r.range(
                                                 0, static_cast<int>(start.neighbors.size())))]
                                             .get()
                                       : start.neighbors[i].get();
            EXPECT_EQ(job.finishCity(), finish);
            // The range is the number of points in the destination city, so the city has to be
            // settled before this draw.
            EXPECT_EQ(job._finishPoint, r.range(0, static_cast<int>(finish->missionPoints.size())));
            // RandomReward draws from r itself and leaves it ready for the next slot's cargo.
            EXPECT_EQ(job.reward, MissionMaster::RandomReward(job.distance, capacity(), r));
        }
    }
}

// At a distance of 1 the bounds can be read directly: level 0 gives 480 to 660, level 4 gives 2480
// to 2660.
TEST_F(MissionGeneration, TheRewardIs480To660AKilometreAnd500PerCapacityLevel) {
    hw::Random r(3);
    for (int level : {0, 1, 4}) {
        int low = 1 << 30, high = 0;
        for (int k = 0; k < 4000; ++k) {
            const int reward = MissionMaster::RandomReward(1.f, level, r);
            low = std::min(low, reward);
            high = std::max(high, reward);
        }
        EXPECT_GE(low, 480 + 500 * level);
        EXPECT_LE(high, 660 + 500 * level);
        // An even spread over 180 would put about 111 of 4000 draws within 5 of either end, so a
        // narrowed range shows up here.
        EXPECT_LT(low, 485 + 500 * level) << "the draw reaches its low end";
        EXPECT_GT(high, 655 + 500 * level) << "and its high end";
    }
    // A generated job: the bounds of its own distance.
    for (const Mission& job : offersAt(city(DataContainer::Location::BERN), 2, 9)) {
        // The bonus is added once per job and not multiplied by the distance, which the 1 km case
        // above cannot tell apart.
        const float bonus = 500.f * static_cast<float>(capacity());
        // The margin of 1 absorbs rounding to whole numbers. For 2.5 km at level 2 the bounds are
        // 2200 and 2650, so 2199 to 2651 passes.
        EXPECT_GE(job.reward, static_cast<int>(job.distance * 480.f + bonus) - 1);
        EXPECT_LE(job.reward, static_cast<int>(job.distance * 660.f + bonus) + 1);
    }
}

// Lengths are taken inside pieces, so the road distance is the same with the
// pieces parked, scattered, or laid out along the road.
TEST_F(MissionGeneration, TheDistanceIsTheSameWhereverThePiecesStand) {
    City& lyon = city(DataContainer::Location::LYON);
    // Taken before anything moves, as the baseline. All three lists use the same point and seed,
    // so only the places of the pieces can make them differ.
    const auto parked = offersAt(lyon, 3, 5);
    // The laid-out part below measures the road to GENEVA against slot 0, so the test stops here
    // if that slot leads elsewhere.
    ASSERT_EQ(parked[0].finishCity(), &city(DataContainer::Location::GENEVA));
    EXPECT_GT(parked[0].distance, 0.5f);

    hw::Random scatter(11);
    for (auto& c : tm().citiesPool)
        c->transform().setPositionAndRotation(
            {scatter.range(-5000.f, 5000.f), 0.f, scatter.range(-5000.f, 5000.f)},
            hw::math::Euler(0.f, scatter.range(0.f, 360.f), 0.f));
    for (auto& t : tm().tilesPool)
        t->transform().setPositionAndRotation(
            {scatter.range(-5000.f, 5000.f), 0.f, scatter.range(-5000.f, 5000.f)},
            hw::math::Euler(0.f, scatter.range(0.f, 360.f), 0.f));
    const auto scattered = offersAt(lyon, 3, 5);

    // LYON to GENEVA laid out as the truck would find it.
    tm().ShowCityNeighbors(lyon);
    Road& road = tm().roads[0];
    tm().ShowRoad(*road.tiles.front());
    road.ShowFinishCity();
    const auto laidOut = offersAt(lyon, 3, 5);
    // Distances are in kilometres, so the tolerance of 1e-4 is a tenth of a world unit.
    for (size_t i = 0; i < parked.size(); ++i) {
        EXPECT_NEAR(scattered[i].distance, parked[i].distance, 1e-4f) << "slot " << i;
        EXPECT_NEAR(laidOut[i].distance, parked[i].distance, 1e-4f) << "slot " << i;
        EXPECT_EQ(laidOut[i].reward, parked[i].reward);
    }
    // Laid out, the road is one line from pick-up to delivery point.
    const Mission& job = laidOut[0];
    // The sum runs from the pick-up point to the first tile's rear connector, through each tile's
    // length, then from the last front connector to the delivery point.
    float line = glm::distance(job.startPoint()->transform().position(),
                               road.tiles.front()->rearCon->transform().position());
    for (auto& t : road.tiles)
        line += RoadRoute::TileLength(*t);
    line += glm::distance(road.tiles.back()->frontCon->transform().position(),
                          job.finishPoint()->transform().position());
    // The sum leaves out any gap between tiles, so it equals the whole road only if each front
    // connector meets the next rear one.
    for (size_t i = 0; i + 1 < road.tiles.size(); ++i)
        ASSERT_LT(glm::distance(road.tiles[i]->frontCon->transform().position(),
                                road.tiles[i + 1]->rearCon->transform().position()),
                  1e-2f);
    EXPECT_NEAR(job.distance, line / 1000.f, 1e-4f);
}

// A job stores indices, and a point's index counts within its city, so the city must be set before
// the point.
TEST_F(MissionGeneration, PlacesResolveByIndexAndUnknownOnesAreNone) {
    City& geneva = city(DataContainer::Location::GENEVA);
    Mission job;
    job.setFinishCity(&geneva);
    job.setFinishPoint(geneva.missionPoints[2].get());
    EXPECT_EQ(job.finishCity(), &geneva);
    EXPECT_EQ(job._finishPoint, 2);
    EXPECT_EQ(job.finishPoint(), geneva.missionPoints[2].get());
    // Not in the pool, or a point of another city: index 0.
    job.setStartCity(nullptr);
    EXPECT_EQ(job._startCity, 0);
    job.setStartPoint(geneva.missionPoints[3].get());
    EXPECT_EQ(job._startPoint, 0) << "the start city is not GENEVA";
    // Indices from a damaged save name nothing.
    job._finishCity = 99;
    EXPECT_EQ(job.finishCity(), nullptr);
    EXPECT_EQ(job.finishPoint(), nullptr);
    // A valid city is put back so that the null below can come only from the point index.
    job._finishCity = Mission::FindCity(&geneva);
    job._finishPoint = -1;
    EXPECT_EQ(job.finishPoint(), nullptr);
}

// A city that no road leads out of (edited content may hold one) offers no jobs, rather
// than jobs of no distance: its points ask nothing and the drive goes on; a city with
// roads offers its jobs as before.
TEST(MissionOffers, ACityWithNoRoadOffersNoJobs) {
    WorldContent content = testing::FixtureContent();
    content.cities.push_back(
        testing::CityAt(DataContainer::Location::DIJON, "C", {3000.f, 0.f, 3000.f}, {}));
    testing::BuiltWorld world(content);
    auto& mm = world.engine.createObject("MissionMaster").addComponent<MissionMaster>();
    hw::GameObject& screen = world.engine.createObject("SelectMissionScreen");
    // Starting hidden means that an active screen later can only be the work of ShowMissionScreen.
    screen.setActive(false);
    mm.selectMissionScreen = &screen;
    world.engine.step(1.0 / 60.0);
    City& lonely = world.city(2);
    ASSERT_TRUE(lonely.neighbors.empty());

    // The point must be set before the call, since it decides whose jobs are offered.
    mm.currentMission = lonely.missionPoints[0];
    mm.ShowMissionScreen(true);
    EXPECT_FALSE(screen.activeSelf()) << "no offer screen";
    // The loop accepts an empty list as well as slots left without a destination; where slots
    // exist, starting the first must be refused.
    for (const Mission& job : world.dc.missions) {
        EXPECT_EQ(job.finishCity(), nullptr) << "no job of " << job.distance << " KM";
        EXPECT_FALSE(mm.StartMission(0));
    }
    EXPECT_FALSE(mm.inMission);

    // The same component and screen are used again, so this also shows that an empty offer does
    // not block the next one.
    mm.currentMission = world.city(0).missionPoints[0];
    mm.ShowMissionScreen(true);
    EXPECT_TRUE(screen.activeSelf());
    for (const Mission& job : world.dc.missions) {
        EXPECT_NE(job.finishCity(), nullptr);
        EXPECT_GT(job.distance, 0.1f);
    }
}

}  // namespace
}  // namespace haulway

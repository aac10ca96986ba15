/*
 * Checks how a traffic manager spawns cars from a pool, keeps a record of waypoints and takes cars
 * off the road again, plus how traffic wheels spin. SetUp builds a truck, a manager and a trigger
 * sphere; a test then adds pooled cars and waypoints, and either calls the manager directly or
 * lets frames of 1/60 s run. The manager's state is shared and open: tests write its timer, its
 * tally of active cars and its recorded points to reach one rule at a time. The tally and the
 * number of cars really switched on are separate values and are checked separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/traffic/TrafficCars.h"
#include "game/traffic/TrafficCollider.h"
#include "game/traffic/TrafficFilter.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/TrafficWheelRotator.h"
#include "tests/game/TrafficTestKit.h"

using namespace hw;
using haulway::AI;
using haulway::TrafficCollider;
using haulway::TrafficManager;
using haulway::TrafficWheelRotator;

namespace {

// The truck at the origin facing +z, the manager with a pool of cars and the sphere.
struct TrafficManagerTest : ::testing::Test, haulway::testing::TrafficScene {
    GameObject* truck = nullptr;
    haulway::GameMaster* gm = nullptr;
    TrafficManager* tm = nullptr;
    SphereCollider* sphere = nullptr;
    GameObject* end = nullptr;  // where pooled cars head until spawned

    void SetUp() override {
        truck = &engine.createObject("Truck");
        truck->setTag("Player");
        gm = &driveWith(*truck);
        // The batch brings the manager and the sphere into the scene together, with
        // trafficCollider already assigned when it closes.
        engine.beginBatch();
        tm = &engine.createObject("TrafficManager").addComponent<TrafficManager>();
        GameObject& s = engine.createObject("TrafficSphere");
        sphere = &s.addComponent<SphereCollider>();
        sphere->setTrigger(true);
        sphere->setRadius(TrafficManager::HighwayRadius);
        sphere->setFilter(haulway::TrafficFilter::Sphere());
        // Kinematic, so physics does not move the sphere: the manager places it ahead of the
        // truck.
        s.addComponent<Rigidbody>().setKinematic(true);
        s.addComponent<TrafficCollider>();
        tm->trafficCollider = sphere;
        engine.endBatch();
        // 5 km out, so a car heading here drives straight off along +z and cannot arrive within a
        // test.
        end = &node("end", {0, 0, 5000});
    }
    void pool(int size) {
        for (int i = 0; i < size; ++i) {
            // In the pool beside the truck: the distance sweep counts pooled cars too.
            AI& ai = car("Car" + std::to_string(i), {0, -20, 0}, 8.f, end);
            // Switched off before joining the pool, so activeCars() starts empty. activeCount is
            // not touched here: a test that switches cars on by hand must set it where the tally
            // matters.
            ai.gameObject().setActive(false);
            tm->carPool.emplace_back(&ai.gameObject());
        }
    }
    // A spawn waypoint at `at`, heading for a waypoint 7 m further on.
    GameObject& spawnPoint(const Vec3& at) {
        // Each call makes two waypoints, and the second counts too wherever the sphere meets it: a
        // point at z = 260 also brings one at 267.
        GameObject& next = node("next", at + Vec3(0, 0, 7), {end});
        return node("sp", at, {&next});
    }
    // Counts the cars really switched on; tm->activeCount is the manager's own tally and may
    // differ, even go negative.
    int active() const { return static_cast<int>(tm->activeCars().size()); }
};

TEST_F(TrafficManagerTest, KeepsTheNineNewestSpawnPointsOldestFirst) {
    pool(2);
    std::vector<GameObject*> points;
    // The points lie at z = 200 to 290. With room for nine, the tenth pushes out the one at 200,
    // so slot 0 holds points[1] and slot 8 holds points[9].
    for (int i = 0; i < 10; ++i) {
        points.push_back(&spawnPoint({0, 0, 200.f + 10.f * i}));
        tm->AddCar(points.back());
    }
    ASSERT_EQ(tm->lastSP.size(), 9u);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(tm->lastSP[i].get(), points[i + 1]) << i;
    // No frame has run, so the timer still holds its starting 2 s.
    EXPECT_EQ(active(), 0) << "the first two seconds spawn nothing";
}

TEST_F(TrafficManagerTest, RecordsWaypointsEnteringMoreThanFiftyMetresFromTheCentre) {
    pool(2);
    // With the highway radius of 250 the centre rides 200 m ahead of the truck.
    GameObject& near = spawnPoint({0, 0, 240});
    // The pair at 240 and 247 lies 40 and 47 m from the centre at 200, under the limit of 50; the
    // pair at 260 and 267 lies 60 and 67 m from it and is recorded.
    GameObject& far = spawnPoint({0, 0, 260});
    step(3);
    EXPECT_EQ(sphere->transform().position(), Vec3(0, 0, 200));
    ASSERT_EQ(tm->lastSP.size(), 2u) << "the far one and its next waypoint";
    // Either of the two may be recorded first, so the check accepts both orders.
    const bool recordedFar = tm->lastSP[0] == &far || tm->lastSP[1] == &far;
    EXPECT_TRUE(recordedFar);
    for (const auto& sp : tm->lastSP)
        EXPECT_NE(sp.get(), &near);
    EXPECT_EQ(active(), 0);
    // With the three frames before, this ends at about 2.05 s: past the starting timer, but well
    // short of the 3 s more that a second spawn would need.
    runFor(2.0);
    EXPECT_EQ(active(), 1) << "the first spawn once the first two seconds are over";
}

TEST_F(TrafficManagerTest, SpawnsNoCloserThanOneHundredAndThirtyMetres) {
    pool(2);
    // A timer below zero has run out, so SpawnCar can be called without running frames; later
    // tests do the same. The refusal at 129 m does not restart it, so the second call needs no
    // reset.
    tm->_spawnTimer = -1.f;
    GameObject& close = spawnPoint({0, 0, 129});
    close.transform().setEulerAngles({0, 30, 0});
    tm->SpawnCar(&close);
    EXPECT_EQ(active(), 0);
    GameObject& ok = spawnPoint({0, 0, 131});
    // Turned off the axis so that the heading check can tell a rotation taken from the waypoint
    // from a default one.
    ok.transform().setEulerAngles({0, 30, 0});
    tm->SpawnCar(&ok);
    ASSERT_EQ(active(), 1);
    GameObject& car = *tm->activeCars()[0];
    EXPECT_EQ(&car, tm->carPool[0].get()) << "the first free car of the pool";
    EXPECT_EQ(car.transform().position(), Vec3(0, 0, 131)) << "no road below: on the lane";
    EXPECT_NEAR(car.transform().eulerAngles().y, 30.f, 1e-3f);
    EXPECT_EQ(car.getComponent<AI>()->curNode.get(),
              ok.getComponent<haulway::Waypoint>()->possibleNodes[0].get());
    EXPECT_EQ(car.getComponent<AI>()->preNode.get(), &ok) << "it comes from the spawn point";
    EXPECT_EQ(tm->activeCount, 1);
    // A spawn restarts the timer at the interval of 3 s.
    EXPECT_EQ(tm->_spawnTimer, 3.f);
    EXPECT_FALSE(car.getComponent<MeshRenderer>()->enabled()) << "hidden at first";
}

// A car starts on its wheels: its origin at the height it rides at over the road found
// below its waypoint, whatever the waypoint's own height.
TEST_F(TrafficManagerTest, ASpawnedCarStandsOnTheRoadBelowItsWaypoint) {
    pool(1);
    GameObject& road = engine.createObject("road");
    auto& surface = road.addComponent<BoxCollider>();
    surface.setSize({10, 1, 100});
    surface.setCenter({0, -0.7f, 180});  // its top at y = -0.2
    // The waypoint is 1.7 m above the road, which reaches from z = 130 to 230 below it, so a car
    // left at the waypoint's height would fail the check.
    GameObject& sp = spawnPoint({0, 1.5f, 160});
    tm->_spawnTimer = -1.f;
    tm->SpawnCar(&sp);
    ASSERT_EQ(active(), 1);
    EXPECT_NEAR(tm->activeCars()[0]->transform().position().y,
                -0.2f + haulway::TrafficCars::OriginHeight, 1e-4f);
}

TEST_F(TrafficManagerTest, AFullPoolOrARunningTimerSpawnsNothing) {
    pool(4);
    step();  // the sphere rides ahead of the truck
    // The points are 20 m apart because a car already standing within 12 m blocks a spawn; the
    // first four must all take one.
    std::vector<GameObject*> sp;
    for (int i = 0; i < 6; ++i)
        sp.push_back(&spawnPoint({0, 0, 150.f + 20.f * i}));
    for (int i = 0; i < 4; ++i) {
        tm->_spawnTimer = -1.f;
        tm->SpawnCar(sp[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(active(), 4);
    tm->_spawnTimer = -1.f;
    tm->activeCount = 3;  // the count says there is room, but no car is free
    tm->SpawnCar(sp[4]);
    EXPECT_EQ(tm->activeCount, 3);
    tm->activeCount = 4;
    EXPECT_EQ(tm->activeCount, static_cast<int>(tm->carPool.size()));
    // The reverse case: now a car is free, but the tally equals the pool size of 4, so the spawn
    // is refused.
    tm->carPool[0]->setActive(false);
    tm->SpawnCar(sp[0]);
    EXPECT_EQ(active(), 3) << "the count is full";
    // A tally of 0 removes that obstacle and leaves the running timer as the reason for the
    // refusal.
    tm->activeCount = 0;
    tm->_spawnTimer = 0.5f;
    tm->SpawnCar(sp[0]);
    EXPECT_EQ(active(), 3) << "the spawn interval is not over";
}

// Where a car may start: where the player sees it come and the pool keeps it.
TEST_F(TrafficManagerTest, ASpawnPointIsAheadOnAFreeStretchWhereTheCarStaysAWhile) {
    pool(2);
    step();                                        // the sphere rides ahead of the truck
    GameObject& home = node("home", {-10, 0, 0});  // a lane's way in toward the truck
    GameObject& hidden = spawnPoint({0, 0, 200});
    hidden.setActive(false);
    GameObject& hiddenNext = spawnPoint({20, 0, 200});
    haulway::Waypoint& hn = *hiddenNext.getComponent<haulway::Waypoint>();
    hn.possibleNodes[0]->setActive(false);
    GameObject& noWay = node("noWay", {0, 0, 200}, {nullptr});
    GameObject& noList = node("noList", {0, 0, 200});
    GameObject& behind = spawnPoint({0, 0, -200});
    GameObject& aside = spawnPoint({180, 0, 50});     // 74 degrees off the truck's heading
    GameObject& slanted = spawnPoint({120, 0, 150});  // 39 degrees off
    // Near 1.2 radii (300 m) one driving away soon leaves; one coming closer stays.
    GameObject& leaving = spawnPoint({0, 0, 290});
    GameObject& coming = node("coming", {-10, 0, 290}, {&node("nextIn", {-10, 0, 283}, {&home})});
    // Its way on ends 20 m further: it would come to the end of the road at once.
    GameObject& endOfRoad = node("endOfRoad", {40, 0, 200}, {&node("last", {40, 0, 220})});
    struct Case {
        const char* what;
        GameObject* at;
        bool spawns;
    };
    for (Case c : {Case{"hidden with its piece", &hidden, false},
                   {"its way on hidden", &hiddenNext, false},
                   {"an empty first entry", &noWay, false},
                   {"no list", &noList, false},
                   {"behind the truck", &behind, false},
                   {"to the side", &aside, false},
                   {"slanted ahead", &slanted, true},
                   {"driving off near the edge of the keep", &leaving, false},
                   {"coming closer near the edge", &coming, true},
                   {"at the end of the road", &endOfRoad, false}}) {
        // Each case starts with an empty road and an expired timer, so neither the car nor the
        // interval of the case before can decide it.
        tm->ClearTraffic();
        tm->_spawnTimer = -1.f;
        tm->SpawnCar(c.at);
        EXPECT_EQ(active(), c.spawns ? 1 : 0) << c.what;
    }
    // A car already there takes the stretch: none starts within 12 m of it, nor of the
    // waypoint the new one would head for.
    tm->ClearTraffic();
    tm->_spawnTimer = -1.f;
    GameObject& first = spawnPoint({-40, 0, 200});
    tm->SpawnCar(&first);
    ASSERT_EQ(active(), 1);
    // At 190 the point itself is 10 m from the car at 200. At 182 it is 18 m away, but its next
    // waypoint at 189 is 11 m away, which tests the second rule alone.
    for (Vec3 at : {Vec3(-40, 0, 190), Vec3(-40, 0, 182)}) {
        tm->_spawnTimer = -1.f;
        tm->SpawnCar(&spawnPoint(at));
        EXPECT_EQ(active(), 1) << at.z;
    }
    tm->_spawnTimer = -1.f;
    tm->SpawnCar(&spawnPoint({-40, 0, 170}));
    EXPECT_EQ(active(), 2) << "20 m back is free";
}

// The manager's step draws its spawn point among the waypoints the sphere holds that
// suit the next free car.
TEST_F(TrafficManagerTest, TheStepSpawnsAtAHeldWaypointThatSuits) {
    pool(3);
    spawnPoint({0, 0, 60});    // too close
    spawnPoint({0, 0, -150});  // behind
    GameObject& home = node("home", {-5, 0, 0});
    GameObject& goodNext = node("goodNext", {-5, 0, 193}, {&home});
    GameObject& good = node("good", {-5, 0, 200}, {&goodNext});
    runFor(1.9);
    EXPECT_EQ(active(), 0) << "the first two seconds spawn nothing";
    runFor(0.2);
    ASSERT_EQ(active(), 1);
    // Both waypoints of the lane are far enough ahead and lead toward the truck, so the draw may
    // take either.
    const GameObject* from = tm->activeCars()[0]->getComponent<AI>()->preNode.get();
    EXPECT_TRUE(from == &good || from == &goodNext) << "on the lane that comes toward the truck";
    EXPECT_EQ(tm->tally().spawns, 1);
}

TEST_F(TrafficManagerTest, SpawnsAtLeastSpawnTimeApartFromTheRecordedPoints) {
    // At 2 s and then every 3 s, 20 s have room for seven spawns at most, so ten cars keep the
    // pool from being the limit.
    pool(10);
    for (int i = 0; i < 5; ++i)
        tm->lastSP.emplace_back(&spawnPoint({30.f * i, 0, 180}));
    std::vector<double> spawnedAt;
    int count = tm->activeCount;
    while (engine.time().time < 20.0) {
        step();
        // Only a rise of the tally is a spawn. The old value follows it down as well, so that a
        // car taken off the road does not hide the next spawn.
        if (tm->activeCount > count) spawnedAt.push_back(engine.time().time);
        count = tm->activeCount;
    }
    ASSERT_GE(spawnedAt.size(), 5u);
    EXPECT_NEAR(spawnedAt[0], 2.0, 0.05);
    for (size_t i = 1; i < spawnedAt.size(); ++i)
        EXPECT_GE(spawnedAt[i] - spawnedAt[i - 1], 3.0 - 1e-6) << i;
}

TEST_F(TrafficManagerTest, TheSphereShrinksAndGrowsAndTheSweepFollows) {
    pool(3);
    tm->UpdateSpeeds(false);
    EXPECT_EQ(sphere->radius(), 250.f);
    for (auto& c : tm->carPool)
        EXPECT_EQ(c->getComponent<AI>()->defSpeed, 16.f) << "every pooled car, active or not";
    GameObject& near = *tm->carPool[0];
    GameObject& far = *tm->carPool[1];
    // The keep is 1.2 radii: 300 m at a radius of 250, where both cars stay, and 180 m at 150,
    // where the one at 190 goes. The smaller sphere, centred at 120, still reaches to 270, so it
    // is the sweep that takes that car.
    near.transform().setPosition({0, 0, 170});
    far.transform().setPosition({0, 0, 190});
    near.setActive(true);
    far.setActive(true);
    near.getComponent<AI>()->curNode = end;
    far.getComponent<AI>()->curNode = end;
    tm->carPool[2]->transform().setPosition({0, 0, 100});  // in the pool, nearby
    tm->activeCount = 2;
    step();
    EXPECT_EQ(active(), 2);
    tm->UpdateSpeeds(true);
    EXPECT_EQ(sphere->radius(), 150.f);
    EXPECT_EQ(near.getComponent<AI>()->speed, 8.f);
    step();
    EXPECT_TRUE(near.activeSelf());
    EXPECT_FALSE(far.activeSelf()) << "beyond 1.2 radii";
    EXPECT_EQ(tm->activeCount, 1);
    // The centre rides 0.8 radii ahead of the truck: 120 m at 150, 200 m at 250.
    EXPECT_EQ(sphere->transform().position(), Vec3(0, 0, 120));
    tm->UpdateSpeeds(false);
    step();
    EXPECT_EQ(sphere->transform().position(), Vec3(0, 0, 200));
}

TEST_F(TrafficManagerTest, TheHeightSweepTakesCarsOffAnotherLevelAndLeavesTheCount) {
    pool(2);
    GameObject& below = *tm->carPool[0];
    GameObject& level = *tm->carPool[1];
    // The two heights lie either side of a limit about 10 m below the truck. At 150 m both are
    // well within the distance keep, so that sweep plays no part.
    below.transform().setPosition({0, -10.5f, 150});
    level.transform().setPosition({0, -9.5f, 150});
    for (GameObject* c : {&below, &level}) {
        c->setActive(true);
        c->getComponent<AI>()->curNode = end;
    }
    tm->activeCount = 2;
    step();
    EXPECT_FALSE(below.activeSelf());
    EXPECT_TRUE(level.activeSelf());
    // Unlike the distance sweep, this one does not lower the tally, which now exceeds the cars on
    // the road.
    EXPECT_EQ(tm->activeCount, 2);
}

TEST_F(TrafficManagerTest, ASpawnedCarsBodyShowsAfterOneAndAHalfSeconds) {
    pool(1);
    GameObject& car = *tm->carPool[0];
    GameObject& wheel = engine.createObject("Wheel", &car.transform());
    auto& tyre = wheel.addComponent<MeshRenderer>();
    auto& body = *car.getComponent<MeshRenderer>();
    tm->HideCar(&car);
    EXPECT_FALSE(body.enabled());
    EXPECT_TRUE(tyre.enabled()) << "the parts of an inactive car count as inactive";
    // Shown again by hand, so the next check proves that SpawnCar hides the body itself.
    body.setEnabled(true);

    GameObject& sp = spawnPoint({0, 0, 200});
    tm->_spawnTimer = -1.f;
    tm->SpawnCar(&sp);
    EXPECT_FALSE(body.enabled());
    EXPECT_TRUE(tyre.enabled());
    runFor(1.0);
    // Spawned again within the first 1.5 s: the earlier routine shows it.
    car.setActive(false);
    tm->_spawnTimer = -1.f;
    tm->SpawnCar(&sp);
    EXPECT_FALSE(body.enabled());
    // Counted from the first SpawnCar call, the two checks fall at 1.45 s and 1.75 s, either side
    // of the 1.5 s wait.
    runFor(0.45);
    EXPECT_FALSE(body.enabled());
    runFor(0.3);
    EXPECT_TRUE(body.enabled());
    EXPECT_TRUE(tyre.enabled());
}

TEST_F(TrafficManagerTest, FindClosestSpawnPointSkipsTheNearAndThePrevious) {
    GameObject& tooNear = spawnPoint({0, 0, 39});
    GameObject& a = spawnPoint({0, 0, 60});
    GameObject& b = spawnPoint({0, 0, 80});
    // Listed out of distance order, so that taking the first usable entry would give b and fail.
    tm->lastSP = {&tooNear, &b, &a};
    EXPECT_EQ(tm->FindClosestSP(), &a);
    EXPECT_EQ(tm->FindClosestSP(), &b) << "not the previous result";
    // Only the latest result is excluded, so with two usable points the answers alternate.
    EXPECT_EQ(tm->FindClosestSP(), &a);
    tm->lastSP = {&tooNear};
    // With no usable point the manager's own object comes back instead of null, and it is
    // remembered as the previous result.
    EXPECT_EQ(tm->FindClosestSP(), &tm->gameObject());
    EXPECT_EQ(tm->_lastSP.get(), &tm->gameObject());
}

TEST_F(TrafficManagerTest, TheCountIsLooseAndClearTrafficResetsIt) {
    pool(3);
    for (auto& c : tm->carPool)
        c->transform().setPosition({0, 0, 1000});  // in the pool, far away
    tm->activeCount = 1;
    // The tally is tested before the pass, not for each car: starting at 1, the three far cars
    // each take one off, giving -2. The next frame then skips the sweep.
    step();
    EXPECT_EQ(tm->activeCount, -2) << "cars in the pool count in the sweep too";
    step();
    EXPECT_EQ(tm->activeCount, -2) << "no sweep below one";
    tm->carPool[0]->setActive(true);
    tm->ClearTraffic();
    EXPECT_EQ(tm->activeCount, 0);
    EXPECT_EQ(active(), 0);
}

TEST_F(TrafficManagerTest, ACarLeavingTheSphereGoesBackToThePool) {
    pool(1);
    GameObject& car = *tm->carPool[0];
    car.transform().setPosition({0, 0, 100});
    car.setActive(true);
    car.getComponent<AI>()->curNode = end;
    // Without its driver the car stays where the test puts it.
    car.getComponent<AI>()->setEnabled(false);
    tm->activeCount = 1;
    // The car must first be inside the sphere, or there would be no leaving to notice.
    step(2);
    EXPECT_TRUE(car.activeSelf());
    // The sphere, centred at 200 with radius 250, reaches back to z = -50, so the car is 10 m
    // outside it. It is still only 60 m from the truck, far within the 300 m keep.
    car.transform().setPosition({0, 0, -60});  // out of the sphere, within 1.2 radii
    step(2);
    EXPECT_FALSE(car.activeSelf());
    EXPECT_EQ(tm->activeCount, 0);
}

TEST_F(TrafficManagerTest, NothingRunsBeforeTheDriveIsSetUp) {
    pool(1);
    // With init off, the timer, the record and the sphere must all keep their starting values,
    // although 3 s would be enough for a spawn.
    gm->init = false;
    spawnPoint({0, 0, 260});
    runFor(3.0);
    EXPECT_EQ(tm->_spawnTimer, 2.f);
    EXPECT_TRUE(tm->lastSP.empty());
    EXPECT_EQ(sphere->transform().position(), Vec3(0.f));
}

TEST_F(TrafficManagerTest, WheelsSpinFiveHundredDegreesASecondWhateverTheSpeed) {
    struct Case {
        bool right;
        float multiplier;
        float degreesPerFrame;
    };
    // The speed is 50 degrees a second per unit of multiplier: 10 gives 500, or 8.33 degrees in
    // one frame, and 2 gives 100. A right wheel turns with the opposite sign.
    for (Case c : {Case{false, 10.f, 500.f / 60.f}, Case{true, 10.f, -500.f / 60.f},
                   Case{false, 2.f, 100.f / 60.f}}) {
        GameObject& w = engine.createObject("wheel");
        auto& spin = w.addComponent<TrafficWheelRotator>();
        spin.isRightWheel = c.right;
        spin._multiplier = c.multiplier;
        step();
        EXPECT_NEAR(spin.wheelRotation.x, c.degreesPerFrame, 1e-4f);
        // The angle of a quaternion carries no sign, so this compares sizes; the direction is
        // checked through wheelRotation.x above.
        EXPECT_NEAR(glm::angle(w.transform().localRotation()),
                    glm::radians(std::abs(c.degreesPerFrame)), 1e-4f);
        engine.destroyImmediate(w);
    }
}

}  // namespace

namespace {

TEST_F(TrafficManagerTest, AFarCarDriftingAwayLeavesTheRoadAlsoWhenTheTallyIsBelowOne) {
    pool(2);
    GameObject& away = *tm->carPool[0];
    GameObject& coming = *tm->carPool[1];
    // Inside the sphere and beyond 1.2 radii, one driving off, one coming closer.
    away.transform().setPosition({0, 0, 400});
    // The sphere reaches to z = 450 and the keep to 300 m, so neither car has left the sphere, yet
    // both are too far out.
    coming.transform().setPosition({5, 0, 420});
    coming.transform().setEulerAngles({0, 180, 0});
    for (GameObject* c : {&away, &coming}) {
        c->setActive(true);
        c->getComponent<AI>()->curNode = c == &away ? end : truck;
    }
    // Below one the ordinary distance sweep does not run, so a separate check must take the car
    // driving off. It spares the one coming closer and leaves the tally alone.
    tm->activeCount = -3;
    step(2);
    EXPECT_FALSE(away.activeSelf());
    EXPECT_TRUE(coming.activeSelf());
    EXPECT_EQ(tm->activeCount, -3) << "the tally is left as it was";
    tm->activeCount = 1;
    step();
    EXPECT_FALSE(coming.activeSelf()) << "with a tally of one the sweep takes every far car";
}

}  // namespace

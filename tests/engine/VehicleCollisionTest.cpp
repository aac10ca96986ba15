// The truck's collision report: which hits reach the crash hook, with what, and what it does to the
// truck.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/TruckBuilder.h"
#include "engine/vehicle/VehicleController.h"

using namespace hw;

namespace {

struct Crashes : ::testing::Test {
    Engine engine;
    GameObject* truck = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    std::vector<float> reports;
    std::vector<Vec3> velocityAtReport;

    void SetUp() override {
        GameObject& ground = engine.createObject("Road");
        // The box is 1 thick and centred at -0.5, so the road's surface lies at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        truck = &TruckBuilder::Create(engine, TruckLayout{}, {0, 0, -150});
        controller = truck->getComponent<VehicleController>();
        body = truck->getComponent<Rigidbody>();
        auto& driver = truck->addComponent<ConsoleDriver>();
        driver.takeSeat(*controller);
        controller->minimumCollisionForce = 4.f;
        // The lambda captures the fixture and reads `body` at the moment of the call, so `body`
        // must be set before the truck can hit anything.
        controller->onCrash = [this](float v) {
            reports.push_back(v);
            velocityAtReport.push_back(body->velocity());
        };
    }

    // A wall across the road `ahead` metres in front of the truck's start; a body of its
    // own (kinematic) when it stands for something coupled to the truck.
    GameObject& wall(float ahead, const std::string& tag = "", bool body = false) {
        GameObject& w = engine.createObject("Wall");
        w.setTag(tag);
        w.transform().setPosition({0, 2, -150 + ahead});
        if (body) w.addComponent<Rigidbody>().setKinematic(true);
        w.addComponent<BoxCollider>().setSize({20, 4, 1});
        return w;
    }

    // Full throttle until the truck has been stopped by something, or `seconds` pass.
    float driveInto(float seconds) {
        truck->getComponent<ConsoleDriver>()->hold({0.f, 1.f, 0.f});
        float fastest = 0.f;
        // Runs for the whole time, 12 s being 720 steps, and keeps the throttle down after the
        // impact. The result is the highest speed in m/s, not in speedometer units.
        for (int i = 0; i < seconds * 60; ++i) {
            engine.step(1.0 / 60.0);
            fastest = std::max(fastest, glm::length(body->velocity()));
        }
        return fastest;
    }
};

TEST_F(Crashes, AWallHitAtSpeedReportsOnceWithTheImpactSpeedAndStopsTheTruck) {
    wall(80.f);
    const float fastest = driveInto(12.f);
    // The truck goes on pushing against the wall after the impact, and that must not add a second
    // report. The ASSERT also guards the reads of element 0 below.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_GT(reports[0], 0.9f * fastest);
    EXPECT_LE(reports[0], fastest + 0.5f);
    // An exact zero: the truck is stopped before the hook is called, not after it.
    EXPECT_EQ(velocityAtReport[0], Vec3(0.f));
    EXPECT_FLOAT_EQ(controller->lastCrashForce(), reports[0]);
    EXPECT_LT(truck->transform().position().z, -150.f + 80.f);
}

struct QuietHit {
    const char* name;
    bool coupled;    // the wall's body is one the truck was told not to count
    float topSpeed;  // speedometer units
};
struct QuietHits : Crashes, ::testing::WithParamInterface<QuietHit> {};

TEST_P(QuietHits, ReachTheWallButReportNothing) {
    controller->topSpeed = GetParam().topSpeed;
    GameObject& w = wall(40.f, "", GetParam().coupled);
    if (GetParam().coupled) controller->ignoreCrashesWith(*w.getComponent<Rigidbody>());
    driveInto(25.f);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(controller->crashCount(), 0);
    EXPECT_LT(truck->transform().position().z, -150.f + 40.f);  // it did get there
}

INSTANTIATE_TEST_SUITE_P(Vehicle, QuietHits,
                         ::testing::Values(QuietHit{"TheOwnTrailerAtSpeed", true, 72.f},
                                           // 9 units is 3 m/s, below the 4 m/s minimum
                                           QuietHit{"ASlowTouch", false, 9.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The report's rules, one hit at a time, straight into the hook. The truck knows no
// tag: only the bodies it was told of (its trailers) are no crash.
TEST_F(Crashes, TheReportIgnoresTheBodiesItWasToldOfEmptyContactsAndSoftHits) {
    GameObject& other = wall(100.f);
    GameObject& coupled = engine.createObject("OwnTrailer");
    coupled.transform().setPosition({0, 2, -200});
    Rigidbody& coupledBody = coupled.addComponent<Rigidbody>();
    coupledBody.setKinematic(true);
    coupled.addComponent<BoxCollider>();
    controller->ignoreCrashesWith(coupledBody);
    controller->ignoreCrashesWith(coupledBody);  // once is enough; twice is harmless
    GameObject& stranger = engine.createObject("AnotherTrailer");
    stranger.setTag("Trailer");
    stranger.transform().setPosition({0, 2, -250});
    Rigidbody& strangerBody = stranger.addComponent<Rigidbody>();
    strangerBody.setKinematic(true);
    stranger.addComponent<BoxCollider>();
    struct Case {
        const char* name;
        GameObject* object;
        bool contacts;
        float speed;
        bool reported;
    };
    const Case cases[] = {
        {"a hit", &other, true, 10.f, true},
        {"on the minimum", &other, true, 4.f, true},
        {"just below the minimum", &other, true, 3.99f, false},
        {"the own trailer", &coupled, true, 20.f, false},
        {"a body tagged Trailer the truck was not told of", &stranger, true, 20.f, true},
        {"no contact point", &other, false, 20.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        body->setVelocity({0, 0, 7});
        engine.step(1.0 / 60.0);  // a new physics step: a new collision may report
        Collision hit;
        hit.collider = Handle<Collider>(c.object->getComponent<BoxCollider>());
        hit.gameObject = Handle<GameObject>(c.object);
        hit.rigidbody = Handle<Rigidbody>(c.object->getComponent<Rigidbody>());
        if (c.contacts) hit.contacts.push_back({{0, 1, 0}, {0, 0, -1}, -0.01f});
        hit.relativeVelocity = {0.f, 0.6f * c.speed, 0.8f * c.speed};
        controller->OnCollisionEnter(hit);
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NEAR(reports[0], c.speed, 1e-4f);
            EXPECT_EQ(body->velocity(), Vec3(0.f));
        } else {
            EXPECT_GT(glm::length(body->velocity()), 1.f);
        }
    }
}

// A body the game says gives way shares the blow by the masses: the truck keeps its
// motion across the contact and loses only the other's share of the closing speed;
// anything else stops it dead.
TEST_F(Crashes, ABodyThatGivesWaySharesTheBlowByTheMasses) {
    GameObject& car = engine.createObject("Car");
    car.transform().setPosition({0, 2, -300});
    Rigidbody& carBody = car.addComponent<Rigidbody>();
    carBody.setKinematic(true);
    carBody.setMass(body->mass() / 3.f);  // a quarter of the two together
    car.addComponent<BoxCollider>();
    controller->givesWay = [&car](const Collision& c) { return c.gameObject.get() == &car; };
    for (bool yields : {true, false}) {
        SCOPED_TRACE(yields ? "gives way" : "stands");
        if (!yields) controller->givesWay = nullptr;
        engine.step(1.0 / 60.0);
        Collision hit;
        hit.collider = Handle<Collider>(car.getComponent<BoxCollider>());
        hit.gameObject = Handle<GameObject>(&car);
        hit.rigidbody = Handle<Rigidbody>(&carBody);
        hit.contacts.push_back({{0, 1, 0}, {0, 0, -1}, -0.01f});  // the car ahead, along +z
        hit.relativeVelocity = {2.f, 0.f, 20.f};                  // closing at 20, sliding at 2
        controller->OnCollisionEnter(hit);
        if (yields) {
            EXPECT_NEAR(body->velocity().z, 15.f, 1e-3f);
            EXPECT_NEAR(body->velocity().x, 2.f, 1e-3f);
        } else {
            EXPECT_EQ(body->velocity(), Vec3(0.f));
        }
    }
}

TEST_F(Crashes, TwoTruckCollidersMeetingOneWallInAStepAreOneCollision) {
    GameObject& other = wall(100.f);
    Collision hit;
    hit.collider = Handle<Collider>(other.getComponent<BoxCollider>());
    hit.gameObject = Handle<GameObject>(&other);
    hit.contacts.push_back({});
    hit.relativeVelocity = {0, 0, 12};
    engine.step(1.0 / 60.0);
    // Both calls fall between the same two physics steps, so the second is dropped. After one more
    // step the same wall reports again, which shows that the step sets the limit and not the wall.
    controller->OnCollisionEnter(hit);
    controller->OnCollisionEnter(hit);
    EXPECT_EQ(reports.size(), 1u);
    engine.step(1.0 / 60.0);
    controller->OnCollisionEnter(hit);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Crashes, WithoutAHookTheTruckStillStops) {
    // Removes the hook that SetUp installed. The controller must cope with an empty hook and still
    // count the crash itself.
    controller->onCrash = nullptr;
    wall(60.f);
    driveInto(10.f);
    EXPECT_EQ(controller->crashCount(), 1);
}

}  // namespace

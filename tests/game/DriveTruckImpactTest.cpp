// The truck models when things go hard: a car met at the front, side or back, a
// landing from a height, a barrier hit at speed, and the pull with a trailer behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/TrailerWheels.h"
#include "engine/vehicle/VehicleController.h"
#include "game/jobs/TrailerMaster.h"
#include "game/save/ContentContainer.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficCars.h"
#include "game/truck/TruckModels.h"

namespace haulway {
namespace {

constexpr float Step = 1.f / 60.f;
constexpr float Start = -2800.f;

// The trucks of the content with their models.
const std::vector<ContentContainer::TruckContent>& Trucks() {
    static const std::vector<ContentContainer::TruckContent> trucks = [] {
        ContentContainer content;
        content.trucksContent = ContentContainer::Built();
        TruckModels::Load().fill(content);
        return content.trucksContent;
    }();
    return trucks;
}

// One truck of the content on a long flat road of the world's kind (a slab 0.5 m
// thick), at rest on its wheels, optionally with one of its trailers coupled.
struct Rig {
    hw::Engine engine;
    hw::GameObject* truck = nullptr;
    hw::GameObject* trailer = nullptr;
    hw::VehicleController* vc = nullptr;
    hw::Rigidbody* body = nullptr;
    float rideHeight = 0.f;

    explicit Rig(const ContentContainer::TruckContent& content, int trailerIndex = -1) {
        hw::GameObject& road = engine.createObject("Road");
        road.setTag("Road");
        road.transform().setPosition({0.f, -0.25f, 0.f});
        road.addComponent<hw::BoxCollider>().setSize({400.f, 0.5f, 6000.f});
        truck = &engine.instantiate(content.prefab, {0.f, 0.5f, Start}, hw::math::Identity());
        vc = truck->getComponent<hw::VehicleController>();
        body = truck->getComponent<hw::Rigidbody>();
        if (trailerIndex >= 0) {
            std::vector<TrailerMaster*> trailers;
            truck->getComponentsInChildren<TrailerMaster>(trailers, true);
            trailer = &trailers.at(static_cast<size_t>(trailerIndex))->gameObject();
            trailer->setActive(true);
        }
        engine.stepFrames(90);
        rideHeight = y();
    }
    void hold(float steer, float throttle, float brake) {
        hw::ConsoleDriver::Of(engine, "Player").hold({steer, throttle, brake});
    }
    void run(float seconds) {
        for (int i = 0; i < seconds * 60.f; ++i)
            engine.step(Step);
    }
    float y() const { return truck->transform().position().y; }
    bool allWheelsDown() const {
        if (vc->groundedWheels() != static_cast<int>(vc->wheels().size())) return false;
        const auto* t = trailer ? trailer->getComponent<hw::TrailerWheels>() : nullptr;
        return !t || t->groundedWheels() == static_cast<int>(t->wheels().size());
    }
    // Speedometer reading after `seconds` of full throttle from where it is now.
    float pull(float seconds) {
        hold(0.f, 1.f, 0.f);
        run(seconds);
        return vc->speed();
    }
};

// How deep two boxes that stand square to the road overlap, across the thinner way.
float Depth(const hw::BoxCollider& a, const hw::BoxCollider& b) {
    auto extent = [](const hw::BoxCollider& box) {
        const hw::Transform& t = box.transform();
        const hw::Vec3 half = 0.5f * box.size();
        hw::Vec3 lo(1e9f), hi(-1e9f);
        for (int c = 0; c < 8; ++c) {
            const hw::Vec3 corner{c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y,
                                  c & 4 ? half.z : -half.z};
            const hw::Vec3 p = t.transformPoint(box.center() + corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return std::pair{lo, hi};
    };
    const auto [alo, ahi] = extent(a);
    const auto [blo, bhi] = extent(b);
    const hw::Vec3 overlap = glm::min(ahi, bhi) - glm::max(alo, blo);
    if (overlap.x <= 0.f || overlap.y <= 0.f || overlap.z <= 0.f) return 0.f;
    return std::min(overlap.x, overlap.z);
}

struct CarMet {
    const char* name;
    hw::Vec3 carAt;  // from the truck's start
    float carHeading;
    hw::Vec3 push;  // the truck's velocity for the first half second, m/s
    float throttle, brake;
    bool towing;  // with a trailer, the car standing behind the trailer
};

class ACarMet : public ::testing::TestWithParam<CarMet> {};

// The lowest car of the traffic stands in the way: the truck meets it as a solid
// thing (one crash report for the truck's own body, no sinking into the car, no
// riding up on it or tipping over it), at the front, the side and the back.
TEST_P(ACarMet, IsOneSolidContact) {
    const CarMet& c = GetParam();
    const TrafficCars cars = TrafficCars::Load();
    for (const auto& truck : Trucks()) {
        SCOPED_TRACE(truck.prefab.name);
        Rig rig(truck, c.towing ? 1 : -1);
        hw::GameObject& car = cars.buildCar(rig.engine, {"Hatchback", hw::Vec3(1.f)}, "Car");
        car.transform().setPositionAndRotation(
            hw::Vec3(0.f, TrafficCars::OriginHeight, Start) + c.carAt,
            hw::math::AngleAxis(c.carHeading, hw::math::Up));
        car.setActive(true);
        car.getComponent<AI>()->setEnabled(false);  // parked
        const auto& carBox = *car.getComponent<hw::BoxCollider>();
        const auto& truckBox = *rig.truck->findChild("Body")->getComponent<hw::BoxCollider>();
        const auto* trailerBox =
            rig.trailer ? rig.trailer->getComponent<hw::BoxCollider>() : nullptr;
        rig.hold(0.f, c.throttle, c.brake);
        float deepest = 0.f, lowestUp = 1.f, highest = 0.f;
        for (int i = 0; i < 60 * 8; ++i) {
            if (i < 30 && glm::length(c.push) > 0.f) rig.body->setVelocity(c.push);
            rig.engine.step(Step);
            deepest = std::max(deepest, Depth(truckBox, carBox));
            if (trailerBox) deepest = std::max(deepest, Depth(*trailerBox, carBox));
            lowestUp = std::min(lowestUp, rig.truck->transform().up().y);
            if (rig.trailer) lowestUp = std::min(lowestUp, rig.trailer->transform().up().y);
            highest = std::max(highest, rig.y());
        }
        if (!c.towing) {
            EXPECT_EQ(rig.vc->crashCount(), 1);
        }
        EXPECT_LT(deepest, 0.3f) << "the truck stops at the car, not inside it";
        EXPECT_GT(lowestUp, 0.97f) << "it neither rides up on the car nor tips over it";
        EXPECT_LT(highest, rig.rideHeight + 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DriveTruckImpact, ACarMet,
    ::testing::Values(
        CarMet{"Front", {0.f, 0.f, 25.f}, 0.f, hw::Vec3(0.f), 1.f, 0.f, false},
        CarMet{"Back", {0.f, 0.f, -12.f}, 0.f, hw::Vec3(0.f), 0.f, 1.f, false},
        CarMet{"Side", {3.f, 0.f, 0.f}, 90.f, {4.f, 0.f, 0.f}, 0.f, 0.f, false},
        CarMet{"BehindTheTrailer", {0.f, 0.f, -22.f}, 0.f, hw::Vec3(0.f), 0.f, 1.f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A slow car on the road ahead, rear-ended at 72 on the speedometer: the truck does
// not stop dead but keeps most of its momentum, the car is shoved on ahead of it, and
// the truck never ends up inside the car.
TEST(DriveTruckImpact, ASlowCarRearEndedAtSeventyTwoIsShovedOnAndTheTruckSlowed) {
    const TrafficCars cars = TrafficCars::Load();
    for (const auto& truck : Trucks()) {
        SCOPED_TRACE(truck.prefab.name);
        Rig rig(truck);
        rig.vc->topSpeed = 100.f;
        hw::GameObject& far = rig.engine.createObject("FarAhead");
        far.transform().setPosition({0.f, 0.f, Start + 3000.f});
        hw::GameObject& car = cars.buildCar(rig.engine, {"Hatchback", hw::Vec3(1.f)}, "Car");
        car.transform().setPositionAndRotation(
            hw::Vec3(0.f, TrafficCars::OriginHeight, Start + 60.f), hw::math::Identity());
        car.setActive(true);
        AI& ai = *car.getComponent<AI>();
        ai.curNode = &far;
        ai.citySpeed = ai.defSpeed = ai.speed = 4.f;  // m/s, a car crawling in town
        const auto& carBox = *car.getComponent<hw::BoxCollider>();
        const auto& truckBox = *rig.truck->findChild("Body")->getComponent<hw::BoxCollider>();
        const float at72 = 72.f / hw::VehicleController::kSpeedometerPerMetrePerSecond;
        rig.hold(0.f, 1.f, 0.f);
        int frame = 0;
        for (; frame < 60 * 10 && rig.vc->crashCount() == 0; ++frame) {
            rig.body->setVelocity({0.f, 0.f, at72});
            rig.engine.step(Step);
        }
        ASSERT_EQ(rig.vc->crashCount(), 1) << "the truck reached the car";
        EXPECT_GT(rig.vc->forwardSpeed(), 0.6f * 72.f) << "the truck keeps its momentum";
        EXPECT_LT(rig.vc->forwardSpeed(), 72.f) << "and is slowed";
        const float carFrom = car.transform().position().z;
        float deepest = 0.f, lowestUp = 1.f;
        for (int i = 0; i < 60; ++i) {
            rig.engine.step(Step);
            deepest = std::max(deepest, Depth(truckBox, carBox));
            lowestUp = std::min(lowestUp, rig.truck->transform().up().y);
        }
        EXPECT_GT(car.transform().position().z - carFrom, 10.f)
            << "the car is shoved on, well beyond its own 4 m in the second";
        // Still at full throttle, the truck catches the car up once its shove is spent and
        // presses on behind it, never inside it.
        for (int i = 0; i < 60 * 5; ++i) {
            rig.engine.step(Step);
            deepest = std::max(deepest, Depth(truckBox, carBox));
            lowestUp = std::min(lowestUp, rig.truck->transform().up().y);
        }
        EXPECT_GT(car.transform().position().z, rig.truck->transform().position().z);
        EXPECT_LT(deepest, 0.3f) << "the truck stays out of the car";
        EXPECT_GT(lowestUp, 0.97f);
    }
}

// Dropped from 8 m, level or nose down, with and without a trailer: the springs
// take the landing on their bump stops, every wheel stays on the road, the truck
// comes back to its ride height without a crash and pulls away as a fresh one does.
TEST(DriveTruckImpact, EveryTruckLandsFromAHeightAndDrivesOn) {
    for (const auto& truck : Trucks())
        for (int trailer : {-1, 1})
            for (float pitch : {0.f, 8.f}) {
                SCOPED_TRACE(truck.prefab.name + (trailer < 0 ? "" : " towing") + " pitch " +
                             std::to_string(int(pitch)));
                const float fresh = Rig(truck, trailer).pull(4.f);
                Rig rig(truck, trailer);
                const hw::Vec3 at = rig.truck->transform().position();
                rig.body->setVelocity({0.f, 0.f, 0.f});
                rig.truck->transform().setPositionAndRotation(
                    at + hw::Vec3(0.f, 8.f, 0.f), hw::math::AngleAxis(pitch, hw::math::Right));
                rig.run(4.f);
                EXPECT_TRUE(rig.allWheelsDown());
                EXPECT_NEAR(rig.y(), rig.rideHeight, 0.05f);
                EXPECT_EQ(rig.vc->crashCount(), 0);
                EXPECT_GT(rig.pull(4.f), 0.9f * fresh);
            }
}

// With the fastest truck's top speed and engine of the game's table, held at full
// throttle into a barrier of the world's height, every truck crashes once and stays
// on its wheels at its ride height against it; with the way clear it drives on.
TEST(DriveTruckImpact, EveryTruckSlammedIntoABarrierStaysOnItsWheelsAndDrivesOn) {
    auto fastest = [](Rig& rig) -> Rig& {
        rig.vc->topSpeed = 105.f;
        rig.vc->engineTorque = 5000.f;
        return rig;
    };
    for (const auto& truck : Trucks()) {
        SCOPED_TRACE(truck.prefab.name);
        Rig rig(truck);
        fastest(rig);
        Rig other(truck);
        const float fresh = fastest(other).pull(4.f);
        hw::GameObject& barrier = rig.engine.createObject("Barrier");
        barrier.transform().setPosition({0.f, 1.1f, Start + 300.f});
        barrier.addComponent<hw::BoxCollider>().setSize({15.f, 2.2f, 0.6f});
        rig.hold(0.f, 1.f, 0.f);
        for (int i = 0; i < 60 * 30 && rig.vc->crashCount() == 0; ++i)
            rig.engine.step(Step);
        ASSERT_EQ(rig.vc->crashCount(), 1);
        rig.run(3.f);
        EXPECT_EQ(rig.vc->crashCount(), 1) << "pressed on, it does not crash again and again";
        EXPECT_TRUE(rig.allWheelsDown());
        EXPECT_NEAR(rig.y(), rig.rideHeight, 0.05f);
        EXPECT_GT(rig.truck->transform().up().y, 0.99f);
        rig.engine.destroy(barrier);
        EXPECT_GT(rig.pull(4.f), 0.9f * fresh);
    }
}

// The engine's pull reaches the road whether the truck tows or not: from 4 to 12 m/s
// the rig speeds up as its engine force, less rolling resistance and air drag, over
// its whole mass says. A loaded truck is slower than an empty one and still reaches
// 60 on the speedometer well within a quarter of a minute.
TEST(DriveTruckImpact, TheEnginePullsTheRigAsItsMassSaysWithOrWithoutATrailer) {
    const size_t trailers = TruckModels::Load().trailers.size();
    for (const auto& truck : Trucks()) {
        float alone = 0.f;
        for (int trailer = -1; trailer < static_cast<int>(trailers); ++trailer) {
            SCOPED_TRACE(truck.prefab.name + " trailer " + std::to_string(trailer));
            Rig rig(truck, trailer);
            rig.vc->engineTorque = 3150.f;
            float mass = rig.body->mass(), rolling = rig.vc->rollingResistance * mass;
            if (rig.trailer) {
                const float m = rig.trailer->getComponent<hw::Rigidbody>()->mass();
                mass += m;
                rolling += rig.trailer->getComponent<hw::TrailerWheels>()->rollingResistance * m;
            }
            const float force = rig.vc->engineTorque * rig.vc->driveRatio / 0.5f;
            rig.hold(0.f, 1.f, 0.f);
            float t4 = -1.f, t12 = -1.f, t = 0.f, to60 = -1.f;
            while (t < 30.f && to60 < 0.f) {
                rig.engine.step(Step);
                t += Step;
                const float v = glm::dot(rig.body->velocity(), rig.truck->transform().forward());
                if (t4 < 0.f && v >= 4.f) t4 = t;
                if (t12 < 0.f && v >= 12.f) t12 = t;
                if (rig.vc->speed() >= 60.f) to60 = t;
            }
            ASSERT_GT(t12, t4);
            const float measured = 8.f / (t12 - t4);
            const float expected =
                (force - 9.81f * rolling - rig.vc->airDrag * 64.f) / mass;  // at 8 m/s
            EXPECT_GT(measured, 0.97f * expected);
            EXPECT_LT(measured, 1.03f * expected);
            if (trailer < 0) {
                alone = to60;
            } else {
                EXPECT_GT(to60, alone) << "a trailer slows the truck";
                EXPECT_LT(to60, 15.f);
            }
        }
    }
}

}  // namespace
}  // namespace haulway

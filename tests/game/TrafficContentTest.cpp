/*
 * Checks the traffic content against what the driving code relies on, and that faulty content is
 * refused with a message naming the spot. `TrafficCars::Load` reads the file into models and a
 * pool of cars that refer to models by name, and `buildCar` turns a pool entry into an inactive
 * object with its parts. The first two tests use the game's own content; the last writes its own
 * file and points the loader at it through an environment variable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/base/ContentFile.h"
#include "game/speed/SpeedLimitManager.h"
#include "game/traffic/AI.h"
#include "game/traffic/CarLamps.h"
#include "game/traffic/TrafficCars.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/TrafficWheelRotator.h"
#include "tests/support/TempFolder.h"

using namespace haulway;

namespace {

constexpr float Limit = SpeedLimitManager::Limit / 3.f;  // metres per second

TEST(TrafficContentTest, APoolOfTenCarsOrMoreOfSeveralModelsAndColours) {
    const TrafficCars traffic = TrafficCars::Load();
    EXPECT_GE(traffic.pool.size(), 10u);
    std::set<std::string> models;
    // Kept as lists of three numbers because a set needs an ordering, which vectors of floats
    // have. Colours count as different if one component differs at all.
    std::set<std::vector<float>> colours;
    for (const auto& car : traffic.pool) {
        models.insert(car.model);
        colours.insert({car.colour.x, car.colour.y, car.colour.z});
    }
    EXPECT_GE(models.size(), 4u);
    EXPECT_GE(colours.size(), 8u);
    for (const auto& m : traffic.models) {
        EXPECT_LT(m.citySpeed, 0.6f * Limit) << m.name << " keeps well under the town limit";
        EXPECT_GT(m.highWaySpeed, 0.85f * Limit) << m.name << " keeps near the limit outside";
        EXPECT_LE(m.highWaySpeed, Limit) << m.name;
    }
}

TEST(TrafficContentTest, ACarIsOneTaggedObjectWithItsColliderSeenByTheRayBehind) {
    const TrafficCars traffic = TrafficCars::Load();
    hw::Engine engine;
    for (const auto& entry : traffic.pool) {
        hw::GameObject& car = traffic.buildCar(engine, entry, "car");
        const auto& model = *traffic.find(entry.model);
        EXPECT_FALSE(car.activeSelf()) << "in the pool";
        EXPECT_EQ(car.tag(), "TrafficCar");
        const AI* ai = car.getComponent<AI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->citySpeed, model.citySpeed);
        EXPECT_FALSE(ai->doesAnimations);
        const auto* box = car.getComponent<hw::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The ray of a car behind starts 1 m over its origin, which rides at lane height.
        const float bottom = box->center().y - 0.5f * box->size().y;
        const float top = box->center().y + 0.5f * box->size().y;
        // The box has to reach at least 0.3 m below and above the height of the ray, which leaves
        // room for cars that do not ride quite level.
        EXPECT_LT(bottom, AI::RayHeight - 0.3f);
        EXPECT_GT(top, AI::RayHeight + 0.3f);
        EXPECT_NE(car.getComponent<hw::MeshRenderer>(), nullptr) << "the body hides at a spawn";
        std::vector<TrafficWheelRotator*> wheels;
        car.getComponentsInChildren(wheels, true);
        EXPECT_EQ(wheels.size(), 4u);
        // Adds up the flags as 0 or 1, so 2 out of four wheels also means two on the left.
        int right = 0;
        for (auto* w : wheels)
            right += w->isRightWheel;
        EXPECT_EQ(right, 2);
        EXPECT_NE(car.getComponent<CarLamps>(), nullptr);
        engine.destroyImmediate(car);
    }
}

TEST(TrafficContentTest, ABrokenFileIsRefusedWithItsPath) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::string model =
        R"({"name": "M", "bodySize": [1.8, 0.7, 4.5], "cabinSize": [1.6, 0.6, 2.2], "cabinOffset": 0,
            "wheelRadius": 0.3, "citySpeed": 9, "highWaySpeed": 19})";
    const std::string car = R"({"model": "M", "colour": [1, 0, 0]})";
    // Puts a whole file together from its parts, with a valid spawn time unless one is given, so
    // that a case can break one thing and leave the rest sound.
    auto file = [&](const std::string& models, const std::string& pool,
                    const std::string& spawn = "3") {
        return R"({"spawnTime": )" + spawn + R"(, "sphereRadius": 150, "models": [)" + models +
               R"(], "pool": [)" + pool + "]}";
    };
    const std::string badSpeed =
        R"({"name": "M", "bodySize": [1.8, 0.7, 4.5], "cabinSize": [1.6, 0.6, 2.2], "cabinOffset": 0,
            "wheelRadius": 0.3, "citySpeed": -1, "highWaySpeed": 19})";
    // Half the cabin's length is 1.1, so an offset of 2 takes its end to 3.1, past the body's end
    // at 4.5 / 2 = 2.25.
    const std::string offBody =
        R"({"name": "M", "bodySize": [1.8, 0.7, 4.5], "cabinSize": [1.6, 0.6, 2.2], "cabinOffset": 2,
            "wheelRadius": 0.3, "citySpeed": 9, "highWaySpeed": 19})";
    const std::string cases[][2] = {
        {file(model, R"({"model": "Nope", "colour": [1, 0, 0]})"), "/pool/0/model names no model"},
        {file(model, R"({"model": "M", "colour": [2, 0, 0]})"), "/pool/0/colour/0"},
        {file(model, ""), "/pool should be a list"},
        {file(badSpeed, car), "/models/0/citySpeed"},
        {file(offBody, car), "/models/0/cabinOffset"},
        {file(model + "," + model, car), "/models/1/name"},
        {file(model, car, "\"soon\""), "/spawnTime should be a number"},
        {file(model, R"({"model": "M"})"), "/pool/0/colour is missing"},
    };
    haulway::testing::TempFolder folder;
    // The variable belongs to the whole process, so it has to be unset after the loop; a later
    // test in the same run would otherwise load from this folder.
    setenv("HAULWAY_ASSETS", folder.path().c_str(), 1);
    for (const auto& c : cases) {
        // The stream is a temporary: it is closed, and the text written out, at the end of this
        // statement, before `Load` reads the file. Opening it again replaces the text of the case
        // before.
        std::ofstream(folder.path() / "traffic.json") << c[0];
        try {
            TrafficCars::Load();
            // Reached only if `Load` did not throw. It records the failure without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c[1];
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c[1]), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("traffic.json"), std::string::npos);
        }
    }
    unsetenv("HAULWAY_ASSETS");
}

}  // namespace

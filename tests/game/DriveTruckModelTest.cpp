// The truck models of the content: what each template holds, and that it drives.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/Scripts/Lights.h"
#include "game/Scripts/TrailerMaster.h"
#include "game/Source/DataControl/GameData/ContentContainer.h"
#include "game/Source/Missions/Mission.h"
#include "game/Source/Utilities/ContentFile.h"
#include "game/scenes/TruckModels.h"

namespace haulway {
namespace {

TEST(DriveTruckModel, EveryTruckHasAModelWithLightsAndHiddenTrailersCarryingEveryCargo) {
    ContentContainer& content = ContentContainer::Asset();
    TruckModels::Load().fill(content);
    ASSERT_FALSE(content.trucksContent.empty());
    const std::vector<std::string> cargo = Mission().cargoTypes;
    for (const auto& truck : content.trucksContent) {
        SCOPED_TRACE(truck.prefab.name);
        hw::Engine engine;
        ASSERT_TRUE(truck.prefab);
        hw::GameObject& root = engine.instantiate(truck.prefab, {0, 1, 0}, hw::math::Identity());
        EXPECT_EQ(root.tag(), "Player");
        EXPECT_NE(root.getComponent<hw::VehicleController>(), nullptr);
        EXPECT_NE(root.getComponent<hw::Rigidbody>(), nullptr);
        auto* lights = root.getComponent<Lights>();
        ASSERT_NE(lights, nullptr);
        EXPECT_EQ(lights->lights.size(), 3u);
        std::set<std::string> carried;
        int trailers = 0;
        for (hw::Transform* child : root.transform().children()) {
            hw::GameObject& o = child->gameObject();
            auto* t = o.getComponent<TrailerMaster>();
            if (!t) continue;
            ++trailers;
            EXPECT_EQ(o.tag(), "Trailer");
            EXPECT_FALSE(o.activeSelf()) << "a trailer shows only with a job";
            EXPECT_NE(o.getComponent<hw::BoxCollider>(), nullptr);
            carried.insert(t->cargoTypes.begin(), t->cargoTypes.end());
        }
        EXPECT_GE(trailers, 2);
        for (const auto& name : cargo)
            EXPECT_TRUE(carried.count(name)) << name << " has no trailer";
    }
}

TEST(DriveTruckModel, AModelNamingNoModelStopsWithItsPath) {
    ContentContainer content;
    content.trucksContent.resize(1);
    content.trucksContent[0].prefab.name = "Nonesuch";
    try {
        TruckModels::Load().fill(content);
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("/trucksContent/0/model"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Nonesuch"), std::string::npos);
    }
}

// Every model on a flat road: it settles on all its wheels, full throttle
// brings it near its top speed and no further, and a full brake stops it.
TEST(DriveTruckModel, EveryModelDrivesToItsTopSpeedAndBrakesToAStop) {
    ContentContainer& content = ContentContainer::Asset();
    TruckModels::Load().fill(content);
    for (const auto& truck : content.trucksContent) {
        SCOPED_TRACE(truck.prefab.name);
        hw::Engine engine;
        hw::GameObject& ground = engine.createObject("Road");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<hw::BoxCollider>().setSize({200, 1, 6000});
        hw::GameObject& root =
            engine.instantiate(truck.prefab, {0, 0.5f, -2900}, hw::math::Identity());
        auto* vc = root.getComponent<hw::VehicleController>();
        vc->topSpeed = 72.f;
        engine.stepFrames(60);
        EXPECT_EQ(vc->groundedWheels(), static_cast<int>(vc->wheels().size()));
        auto& input = hw::InputSystem::Of(engine);
        input.setDrivingOverride({0.f, 1.f, 0.f});
        float fastest = 0.f;
        for (int i = 0; i < 60 * 90; ++i) {
            engine.step(1.0 / 60);
            fastest = std::max(fastest, vc->speed());
        }
        EXPECT_GT(fastest, 0.9f * vc->topSpeed);
        EXPECT_LT(fastest, 1.03f * vc->topSpeed);
        // Held on, the brake pedal reverses once the truck stands: it must get there.
        input.setDrivingOverride({0.f, 0.f, 1.f});
        float slowest = fastest;
        for (int i = 0; i < 60 * 15; ++i) {
            engine.step(1.0 / 60);
            slowest = std::min(slowest, std::abs(vc->speed()));
        }
        EXPECT_LT(slowest, 1.f);
    }
}

}  // namespace
}  // namespace haulway

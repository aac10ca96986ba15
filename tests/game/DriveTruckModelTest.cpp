// The truck models of the content: what each template holds, and that it drives.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/Engine.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/PictureBook.h"
#include "engine/vehicle/TrailerWheels.h"
#include "engine/vehicle/VehicleController.h"
#include "game/base/ContentFile.h"
#include "game/jobs/TrailerMaster.h"
#include "game/save/ContentContainer.h"
#include "game/save/Mission.h"
#include "game/sky/Lights.h"
#include "game/truck/TruckModels.h"
#include "tests/support/TempFolder.h"

namespace haulway {
namespace {

TEST(DriveTruckModel, EveryTruckHasAModelWithLightsAndHiddenTrailersCarryingEveryCargo) {
    ContentContainer content;
    content.trucksContent = ContentContainer::Built();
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
            EXPECT_TRUE(root.getComponent<hw::VehicleController>()->ignoresCrashesWith(
                o.getComponent<hw::Rigidbody>()))
                << "touching the own trailer is no crash";
            carried.insert(t->cargoTypes.begin(), t->cargoTypes.end());
        }
        EXPECT_GE(trailers, 2);
        for (const auto& name : cargo)
            EXPECT_TRUE(carried.count(name)) << name << " has no trailer";
    }
}

// The garage card and the driving screen's cab picture of every truck are drawn
// from its model: its colour, its length and its rear axles.
TEST(DriveTruckModel, EveryTruckHasAGarageAndACabPictureDrawnFromItsModel) {
    ContentContainer content;
    content.trucksContent = ContentContainer::Built();
    const TruckModels models = TruckModels::Load();
    models.fill(content);
    hw::Engine engine;
    hw::PictureBook& book = hw::PictureBook::Of(engine);
    models.drawPictures(content, book);
    for (const auto& truck : content.trucksContent) {
        SCOPED_TRACE(truck.prefab.name);
        const TruckModels::Model* model = models.find(truck.prefab.name);
        ASSERT_NE(model, nullptr);
        const hw::VehicleDrawing* side = book.find(truck.icon);
        const hw::VehicleDrawing* cab = book.find(truck.cabin);
        ASSERT_NE(side, nullptr) << truck.icon;
        ASSERT_NE(cab, nullptr) << truck.cabin;
        EXPECT_EQ(side->view, hw::VehicleDrawing::View::Side);
        EXPECT_EQ(cab->view, hw::VehicleDrawing::View::Dashboard);
        EXPECT_EQ(side->colour, model->colour);
        EXPECT_EQ(side->size, model->bodySize);
        EXPECT_EQ(side->rearAxles, model->twinRearAxle ? 2 : 1);
        EXPECT_GT(side->frontAxle, side->rearAxle);
        EXPECT_LT(side->frontAxle + side->wheelRadius, 0.5f * model->bodySize.z);
    }
    EXPECT_EQ(book.find("truck_nonesuch"), nullptr);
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

// A trailer's body is a van, a tank or a flatbed; anything else stops the start.
TEST(DriveTruckModel, ATrailerBodyOfNoKnownKindStopsWithItsPath) {
    testing::TempFolder folder;
    std::ifstream in(ContentFile::Folder() / "truckmodels.json");
    hw::Json j = hw::Json::parse(in);
    j["trailers"][1]["body"] = "barrel";
    const auto file = folder / "truckmodels.json";
    std::ofstream(file) << j.dump();
    try {
        TruckModels::Load(file.string());
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("/trailers/1/body should be van, tank or flatbed"),
                  std::string::npos)
            << e.what();
    }
}

// Every model on a flat road: it settles on all its wheels, full throttle
// brings it near its top speed and no further, and a full brake stops it.
TEST(DriveTruckModel, EveryModelDrivesToItsTopSpeedAndBrakesToAStop) {
    ContentContainer content;
    content.trucksContent = ContentContainer::Built();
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
        auto& input = hw::ConsoleDriver::Of(engine, "Player");
        input.hold({0.f, 1.f, 0.f});
        float fastest = 0.f;
        for (int i = 0; i < 60 * 90; ++i) {
            engine.step(1.0 / 60);
            fastest = std::max(fastest, vc->speed());
        }
        EXPECT_GT(fastest, 0.9f * vc->topSpeed);
        EXPECT_LT(fastest, 1.03f * vc->topSpeed);
        // Held on, the brake pedal reverses once the truck stands: it must get there.
        input.hold({0.f, 0.f, 1.f});
        float slowest = fastest;
        for (int i = 0; i < 60 * 15; ++i) {
            engine.step(1.0 / 60);
            slowest = std::min(slowest, std::abs(vc->speed()));
        }
        EXPECT_LT(slowest, 1.f);
    }
}

// A truck on a wide flat field with one of its trailers coupled.
struct CoupledTrailer {
    hw::Engine engine;
    hw::GameObject* truck = nullptr;
    hw::GameObject* trailer = nullptr;
    hw::VehicleController* vc = nullptr;

    CoupledTrailer(const ContentContainer::TruckContent& content, size_t trailerIndex) {
        hw::GameObject& ground = engine.createObject("Road");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<hw::BoxCollider>().setSize({6000, 1, 6000});
        truck = &engine.instantiate(content.prefab, {0, 0.5f, -2500}, hw::math::Identity());
        vc = truck->getComponent<hw::VehicleController>();
        vc->topSpeed = 72.f;
        std::vector<TrailerMaster*> trailers;
        truck->getComponentsInChildren<TrailerMaster>(trailers, true);
        trailer = &trailers.at(trailerIndex)->gameObject();
        trailer->setActive(true);
        engine.stepFrames(90);
    }
    hw::HingeJoint& coupling() { return *trailer->getComponent<hw::HingeJoint>(); }
    hw::TrailerWheels& wheels() { return *trailer->getComponent<hw::TrailerWheels>(); }
    // Where the trailer's kingpin is against where the truck holds it.
    // How far the trailer's kingpin has moved in the truck's space since it rested.
    float couplingGap() {
        const hw::Vec3 kingpin = trailer->transform().transformPoint(coupling().anchor());
        return glm::length(truck->transform().inverseTransformPoint(kingpin) - hitchAtRest);
    }
    hw::Vec3 hitchAtRest{0.f};
    void drive(float steer, float throttle, float brake, int frames) {
        hw::ConsoleDriver::Of(engine, "Player").hold({steer, throttle, brake});
        for (int i = 0; i < frames; ++i)
            engine.step(1.0 / 60);
    }
};

// Every truck tows every trailer: the trailer rests on its wheels and hangs on the
// coupling, follows at top speed, swings out and back through a curve at the city
// limit without either tipping, and truck and trailer brake to a stop together.
TEST(DriveTruckModel, EveryTruckTowsATrailerThatFollowsThroughCurves) {
    ContentContainer content;
    content.trucksContent = ContentContainer::Built();
    TruckModels::Load().fill(content);
    const size_t trailerCount = TruckModels::Load().trailers.size();
    for (const auto& truck : content.trucksContent)
        for (size_t k = 0; k < trailerCount; ++k) {
            SCOPED_TRACE(truck.prefab.name + " trailer " + std::to_string(k));
            CoupledTrailer t(truck, k);
            ASSERT_TRUE(t.coupling().isConnected());
            EXPECT_EQ(t.wheels().groundedWheels(), static_cast<int>(t.wheels().wheels().size()));
            EXPECT_EQ(t.vc->groundedWheels(), static_cast<int>(t.vc->wheels().size()));
            t.hitchAtRest = t.truck->transform().inverseTransformPoint(
                t.trailer->transform().transformPoint(t.coupling().anchor()));

            t.drive(0.f, 1.f, 0.f, 60 * 60);
            EXPECT_GT(t.vc->speed(), 0.9f * t.vc->topSpeed) << "the engine pulls the trailer";
            EXPECT_LT(t.couplingGap(), 0.05f);
            EXPECT_LT(std::abs(t.coupling().angle()), 2.f) << "a straight pull keeps it straight";

            // Down to the city limit, then a steady curve.
            t.drive(0.f, 0.f, 0.5f, 60);
            t.drive(0.f, 0.f, 0.f, 1);
            float widest = 0.f, lowestUp = 1.f;
            hw::ConsoleDriver::Of(t.engine, "Player").hold({0.6f, 0.f, 0.f});
            for (int i = 0; i < 60 * 6; ++i) {
                // Hold about 60 on the speedometer.
                const float throttle = t.vc->speed() < 60.f ? 1.f : 0.f;
                hw::ConsoleDriver::Of(t.engine, "Player").hold({0.6f, throttle, 0.f});
                t.engine.step(1.0 / 60);
                widest = std::max(widest, std::abs(t.coupling().angle()));
                lowestUp = std::min(
                    {lowestUp, t.truck->transform().up().y, t.trailer->transform().up().y});
            }
            EXPECT_GT(widest, 3.f) << "the trailer turns against the truck in a curve";
            EXPECT_LT(widest, 60.f);
            EXPECT_GT(lowestUp, 0.9f) << "nothing tips over";
            EXPECT_LT(t.couplingGap(), 0.05f);

            // Straight on again: the trailer comes back in line.
            t.drive(0.f, 1.f, 0.f, 60 * 8);
            EXPECT_LT(std::abs(t.coupling().angle()), 3.f);

            // A full brake from speed stops the pair in a truck's distance.
            const hw::Vec3 from = t.truck->transform().position();
            const float speed =
                t.vc->speed() / hw::VehicleController::kSpeedometerPerMetrePerSecond;
            t.drive(0.f, 0.f, 1.f, 1);
            int frames = 0;
            while (t.vc->speed() > 0.5f && frames < 60 * 20) {
                t.drive(0.f, 0.f, 1.f, 1);
                ++frames;
            }
            const float distance = glm::length(t.truck->transform().position() - from);
            EXPECT_LT(distance, 1.6f * speed * speed / (2.f * 6.5f)) << "from " << speed << " m/s";
            EXPECT_LT(std::abs(t.coupling().angle()), 5.f) << "no jackknife under braking";
        }
}

// A trailer coupled while the truck is on the move rolls off at the truck's speed
// instead of tugging it back.
TEST(DriveTruckModel, ATrailerCoupledOnTheMoveRollsAtTheTrucksSpeed) {
    ContentContainer content;
    content.trucksContent = ContentContainer::Built();
    TruckModels::Load().fill(content);
    hw::Engine engine;
    hw::GameObject& ground = engine.createObject("Road");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<hw::BoxCollider>().setSize({200, 1, 6000});
    hw::GameObject& truck = engine.instantiate(content.trucksContent.front().prefab,
                                               {0, 0.5f, -2900}, hw::math::Identity());
    auto* vc = truck.getComponent<hw::VehicleController>();
    hw::ConsoleDriver::Of(engine, "Player").hold({0.f, 1.f, 0.f});
    engine.stepFrames(60 * 8);
    const float before = vc->speed();
    std::vector<TrailerMaster*> trailers;
    truck.getComponentsInChildren<TrailerMaster>(trailers, true);
    hw::GameObject& trailer = trailers.front()->gameObject();
    // Swung out while it was last shown: it comes back straight behind the truck.
    trailer.transform().setLocalRotation(hw::math::Euler(0.f, 30.f, 0.f));
    trailer.setActive(true);
    engine.stepFrames(2);
    EXPECT_GT(vc->speed(), before - 3.f);
    EXPECT_LT(std::abs(trailer.getComponent<hw::HingeJoint>()->angle()), 1.f);
    EXPECT_NEAR(glm::length(trailer.getComponent<hw::Rigidbody>()->velocity()),
                vc->speed() / hw::VehicleController::kSpeedometerPerMetrePerSecond, 0.5f);
}

}  // namespace
}  // namespace haulway

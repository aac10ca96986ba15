// The driver's seat: a vehicle reads one DrivingInput a step from the one driver in
// its seat; the console's driver holds a value over the player until released and
// keeps the tagged truck through a replacement and a scene load.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/driver/PlayerDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/vehicle/TruckBuilder.h"
#include "engine/vehicle/VehicleController.h"

using namespace hw;

namespace {

// The engine is declared before the input reference, since members are initialised in that order
// and the lookup needs it.
struct Seat : ::testing::Test {
    Engine engine;
    InputSystem& input = InputSystem::Of(engine);

    void SetUp() override {
        engine.registerScene("Road", [](Engine& e) { road(e); });
        engine.loadSceneNow("Road");
    }
    // The box is 1 thick and centred half a unit down, so its top lies at height 0. It reaches 300
    // to each side, which leaves the trucks at z = -200 room to drive.
    static void road(Engine& e) {
        GameObject& ground = e.createObject("Road");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({600, 1, 600});
    }
    // A truck tagged "Player" with the player at its controls.
    VehicleController& playerTruck() {
        // Each call makes a new truck and a new player on an object of its own, so destroying a
        // truck does not destroy its player's object. A test that wants a single tagged truck has
        // to remove the old one first.
        GameObject& truck = TruckBuilder::Create(engine, TruckLayout{}, {0, 0, -200});
        truck.setTag("Player");
        auto& vc = *truck.getComponent<VehicleController>();
        auto& player = engine.createObject("PlayerDriver").addComponent<PlayerDriver>();
        player.takeSeat(vc);
        return vc;
    }
    // Null when nothing carries the tag or the tagged object has no controller.
    VehicleController* tagged() {
        GameObject* o = engine.findWithTag("Player");
        return o ? o->getComponent<VehicleController>() : nullptr;
    }
};

// Answers with a fixed value and counts how often it was asked.
class CountingDriver : public VehicleDriver {
  public:
    // The values are given in the order steer, throttle, brake.
    DrivingInput value;
    int asked = 0;
    DrivingInput controls() override {
        ++asked;
        return value;
    }
};

// Adding a driver component to the truck does not seat it; takeSeat does, and it pushes out
// whoever sat there. Each frame stepped here asks the seated driver once, so 60 frames give
// exactly 60 questions.
TEST_F(Seat, OnlyTheDriverInTheSeatIsAskedAndAnEmptySeatCoasts) {
    GameObject& truck = TruckBuilder::Create(engine, TruckLayout{}, {0, 0, -200});
    auto& vc = *truck.getComponent<VehicleController>();
    auto& a = truck.addComponent<CountingDriver>();
    auto& b = truck.addComponent<CountingDriver>();
    a.value = {0.f, 1.f, 0.f};
    b.value = {0.f, 0.f, 1.f};
    engine.stepFrames(60);
    EXPECT_EQ(a.asked + b.asked, 0);
    EXPECT_LT(vc.speed(), 0.5f) << "nobody drives it";

    a.takeSeat(vc);
    engine.stepFrames(60);
    EXPECT_EQ(a.asked, 60);
    EXPECT_FLOAT_EQ(vc.input().throttle, 1.f);
    EXPECT_GT(vc.speed(), 3.f);

    b.takeSeat(vc);
    engine.stepFrames(10);
    EXPECT_EQ(a.asked, 60) << "the one it left is not asked again";
    EXPECT_TRUE(b.drives(vc));
    EXPECT_FALSE(a.drives(vc));
    EXPECT_EQ(vc.input().throttle, 0.f);
    EXPECT_FLOAT_EQ(vc.input().brake, 1.f);

    // With the seat empty, the brake held by the last driver must fall back to 0 instead of
    // staying on.
    vc.driver.reset();
    engine.stepFrames(1);
    EXPECT_EQ(vc.input().brake, 0.f);
    EXPECT_EQ(vc.input().throttle, 0.f);
}

// Steer is limited to -1 to 1, throttle and brake to 0 to 1, and a NaN becomes 0. The limits are
// checked on what the vehicle reads, so a driver may return anything.
TEST_F(Seat, TheVehicleReadsValuesOutOfRangeAsTheNearestAndNonNumbersAsNothing) {
    GameObject& truck = TruckBuilder::Create(engine, TruckLayout{}, {0, 0, -200});
    auto& vc = *truck.getComponent<VehicleController>();
    auto& d = truck.addComponent<CountingDriver>();
    d.takeSeat(vc);
    engine.stepFrames(1);  // the truck's first physics step comes with its second frame
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        DrivingInput given, read;
    };
    for (const Case& c :
         {Case{{2.f, -1.f, 3.f}, {1.f, 0.f, 1.f}}, Case{{-5.f, 0.5f, -0.5f}, {-1.f, 0.5f, 0.f}},
          Case{{nan, nan, nan}, {0.f, 0.f, 0.f}}}) {
        d.value = c.given;
        engine.stepFrames(1);
        EXPECT_EQ(vc.input().steer, c.read.steer);
        EXPECT_EQ(vc.input().throttle, c.read.throttle);
        EXPECT_EQ(vc.input().brake, c.read.brake);
    }
}

TEST_F(Seat, TheConsoleHoldsOverThePlayerUntilReleased) {
    VehicleController& vc = playerTruck();
    // These keys stay down for the whole test, which is why the player steers fully left at full
    // throttle as soon as the console lets go.
    input.keyDown("Left");
    input.keyDown("W");
    engine.stepFrames(1);
    ConsoleDriver& console = ConsoleDriver::Of(engine, "Player");
    // Zero throttle is held as well: a hold replaces the player's whole input, not just the values
    // that differ from zero.
    console.hold({0.25f, 0.f, 0.f});
    engine.stepFrames(1);
    EXPECT_TRUE(console.drives(vc));
    EXPECT_FLOAT_EQ(vc.input().steer, 0.25f);
    EXPECT_EQ(vc.input().throttle, 0.f) << "the held keys do not reach the truck";
    EXPECT_EQ(&ConsoleDriver::Of(engine, "Player"), &console) << "one console driver";

    console.release();
    engine.stepFrames(1);
    EXPECT_FALSE(console.drives(vc));
    EXPECT_FLOAT_EQ(vc.input().steer, -1.f) << "the player drives again";
    EXPECT_FLOAT_EQ(vc.input().throttle, 1.f);
}

// The hold is given once and never repeated. The console driver has to find whichever truck
// carries the tag, take its seat from the newly seated player, and outlive the scene it was
// created in.
TEST_F(Seat, TheConsoleKeepsTheTaggedTruckThroughAReplacementAndASceneLoad) {
    ConsoleDriver& console = ConsoleDriver::Of(engine, "Player");
    console.hold({0.f, 1.f, 0.f});  // before there is any truck
    VehicleController* first = &playerTruck();
    engine.stepFrames(30);
    EXPECT_TRUE(console.drives(*first));
    EXPECT_GT(first->speed(), 1.f);

    // The truck is replaced, the new one seated with its player, as a truck change does.
    engine.destroyImmediate(first->gameObject());
    VehicleController& second = playerTruck();
    engine.stepFrames(2);
    EXPECT_TRUE(console.drives(second));
    EXPECT_FLOAT_EQ(second.input().throttle, 1.f);

    engine.loadSceneNow("Road");
    // Loading the scene builds only the ground, so a new truck is needed.
    playerTruck();
    engine.stepFrames(2);
    // Stops here on failure, because the next lines dereference the pointer.
    ASSERT_NE(tagged(), nullptr);
    EXPECT_TRUE(console.drives(*tagged()));
    EXPECT_FLOAT_EQ(tagged()->input().throttle, 1.f);
}

}  // namespace

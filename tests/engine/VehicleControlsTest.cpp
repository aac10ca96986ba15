// The player at the wheel: the on-screen driving controls, tilt steering, the keyboard
// and a gamepad, merged by the player driver into the truck it drives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/driver/PlayerDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TiltSteering.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/TruckBuilder.h"
#include "engine/vehicle/VehicleController.h"

using namespace hw;

namespace {

// The driving screen's usual layout: wheel or arrows on the left, pedals on the right.
struct DrivingScreen : ::testing::Test {
    // The screen size is never set, so the canvas keeps its reference size and one unit is one
    // pixel. Touches go in through `events`, the player driver reads the controls, and the tests
    // look at the input that reaches the controller.
    Engine engine;
    GameObject& canvas = UiBuilder::CreateCanvas(engine, "Canvas", {1920.f, 1080.f});
    EventSystem& events = EventSystem::Of(engine);
    SteeringWheelControl* wheel = nullptr;
    ArrowButtons* arrows = nullptr;
    PedalButton* gas = nullptr;
    PedalButton* brake = nullptr;
    GameObject* truck = nullptr;
    VehicleController* controller = nullptr;
    PlayerDriver* player = nullptr;

    void SetUp() override {
        GameObject& ground = engine.createObject("Road");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({600, 1, 600});
        truck = &TruckBuilder::Create(engine, TruckLayout{}, {0, 0, -200});
        controller = truck->getComponent<VehicleController>();

        // Anchored top left, 80 in from both edges and 300 across, so its centre is at pixel (230,
        // 230).
        Image& w = UiBuilder::CreateImage(canvas, "Wheel", {0, 1}, {80, -80}, {300, 300});
        wheel = &w.gameObject().addComponent<SteeringWheelControl>();
        // Shares the wheel's corner of the screen. The two overlap, but the player driver shows
        // one of them at a time.
        GameObject& group =
            UiBuilder::CreateElement(canvas, "Arrows", {0, 1}, {80, -80}, {500, 200});
        arrows = &group.addComponent<ArrowButtons>();
        arrows->left = &pedalAt(group, "Left", {0, 0});
        arrows->right = &pedalAt(group, "Right", {1, 0});
        gas = &pedalAt(canvas, "Gas", {1, 1});
        // The gas pedal covers x from 1680 to 1880. With an offset of -260 the brake ends at 1660,
        // leaving a gap of 20 so that a touch can't land on both.
        brake = &pedalAt(canvas, "Brake", {1, 1}, {-260, -40});

        player = &engine.createObject("Player").addComponent<PlayerDriver>();
        player->steeringWheel = wheel;
        player->arrowButtons = arrows;
        player->gasPedal = gas;
        player->brakePedal = brake;
        // The wheel stays hidden while this is empty, so the tests that touch it need a name here.
        player->steeringWheelPicture = "wheel";
        player->takeSeat(*controller);
        // Half a second for the truck to settle on its wheels and for the driver to show the
        // controls of the current mode.
        engine.stepFrames(30);
    }

    // The offset is measured from the same corner as the anchor, so the default of {-40, -40}
    // insets a button from the top right but moves one anchored bottom left outwards.
    PedalButton& pedalAt(GameObject& parent, const char* name, const Vec2& anchor,
                         const Vec2& offset = {-40, -40}) {
        Image& image = UiBuilder::CreateImage(parent, name, anchor, offset, {200, 200});
        return image.gameObject().addComponent<PedalButton>();
    }

    // Screen pixels, the space in which the EventSystem takes its pointers.
    static Vec2 centre(const Component& c) {
        return c.gameObject().getComponent<RectTransform>()->screenRect().center();
    }

    // Drags pointer `id` round the wheel's rim from `from` to `to` degrees (clockwise on screen).
    void turnWheel(int id, float from, float to) {
        // Screen y grows downwards, so growing angles run clockwise and -90 is the top of the
        // wheel. The radius of 120 stays inside the wheel's 150. The pointer is still down on
        // return, and the caller has to lift or cancel it.
        const Vec2 c = centre(*wheel);
        auto at = [&](float deg) {
            float r = glm::radians(deg);
            return c + 120.f * Vec2(std::cos(r), std::sin(r));
        };
        events.pointerDown(id, at(from));
        // Ten small moves instead of one jump: half a turn becomes steps of 18 degrees, so the
        // direction of each step is clear. A single move of 180 degrees could be read either way
        // round.
        for (int i = 1; i <= 10; ++i)
            events.pointerMove(id, at(from + (to - from) * i / 10.f));
    }
};

TEST_F(DrivingScreen, TwoFingersSteerAndAccelerateAtOnce) {
    // Full lock is 270 degrees, so 135 gives a steer of 0.5.
    turnWheel(1, -90.f, 45.f);  // 135 degrees clockwise: half of full lock
    events.pointerDown(2, centre(*gas));
    EXPECT_TRUE(events.isPointerDown(1) && events.isPointerDown(2));
    engine.stepFrames(90);
    EXPECT_NEAR(wheel->angle(), 135.f, 1.f);
    EXPECT_NEAR(controller->input().steer, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(controller->input().throttle, 1.f);
    EXPECT_GT(controller->speed(), 5.f);
    EXPECT_GT(truck->transform().forward().x, 0.02f);  // turning right

    // Letting go: the wheel springs back and the throttle falls off.
    events.pointerUp(1, centre(*wheel));
    events.pointerUp(2, centre(*gas));
    engine.stepFrames(30);
    // An exact zero: the wheel must come to rest at the centre within half a second, not just get
    // close to it.
    EXPECT_EQ(wheel->angle(), 0.f);
    EXPECT_EQ(controller->input().steer, 0.f);
    EXPECT_EQ(controller->input().throttle, 0.f);
}

TEST_F(DrivingScreen, TheWheelImageTurnsWithTheWheelAndStopsAtFullLock) {
    // Pointer 1 is not lifted between the two calls. The second one presses it again where the
    // first stopped and goes on for another 180 degrees, past the lock.
    turnWheel(1, -90.f, 90.f);
    turnWheel(1, 90.f, 270.f);  // same finger keeps going: 360 in all
    EXPECT_FLOAT_EQ(wheel->angle(), wheel->maxAngle);
    EXPECT_FLOAT_EQ(wheel->steer(), 1.f);
    const Image* image = wheel->gameObject().getComponent<Image>();
    // The picture's rotation may differ from the wheel's angle by whole turns. The remainder folds
    // them away, so -90 and 270 count as equal.
    EXPECT_NEAR(std::remainder(image->rotationDegrees() - wheel->maxAngle, 360.f), 0.f, 0.01f);
    // A second finger on the wheel does not take it over.
    turnWheel(3, 0.f, -90.f);
    EXPECT_FLOAT_EQ(wheel->angle(), wheel->maxAngle);
}

TEST_F(DrivingScreen, APedalLevelRisesWhilePressedAndFallsAfterRelease) {
    gas->riseRate = 4.f;
    gas->fallRate = 2.f;
    events.pointerDown(5, centre(*gas));
    // 0.25 * 4 = 1, just enough for a full press.
    engine.stepFrames(15);  // 0.25 s at 4 per second
    EXPECT_NEAR(gas->inputLevel(), 1.f, 1e-4f);
    events.pointerUp(5, centre(*gas));
    // The fall starts from 1: 1 - 0.25 * 2 = 0.5. Another 15 frames take off the remaining half
    // and end at exactly 0.
    engine.stepFrames(15);  // 0.25 s at 2 per second
    EXPECT_NEAR(gas->inputLevel(), 0.5f, 1e-4f);
    engine.stepFrames(15);
    EXPECT_EQ(gas->inputLevel(), 0.f);

    // Two fingers on one pedal: it stays down until the last one lifts.
    events.pointerDown(6, centre(*gas));
    // 30 pixels off the centre is still well inside the pedal, which reaches 100 to either side.
    events.pointerDown(7, centre(*gas) + Vec2(30, 0));
    events.pointerUp(6, centre(*gas));
    // Six frames are 0.1 s, and 0.1 * 4 = 0.4. The level goes on rising under the second finger
    // although the first one has left.
    engine.stepFrames(6);
    EXPECT_TRUE(gas->isPressed());
    EXPECT_NEAR(gas->inputLevel(), 0.4f, 1e-4f);
}

TEST_F(DrivingScreen, TheBrakePedalSlowsTheTruck) {
    // Speeds up with the keyboard so that the gas pedal is not involved and the brake pedal is the
    // one control touched.
    InputSystem::Of(engine).keyDown("Up");
    engine.stepFrames(300);
    InputSystem::Of(engine).keyUp("Up");
    const float before = controller->speed();
    events.pointerDown(1, centre(*brake));
    engine.stepFrames(60);
    // Speedometer units: a loss of 10 is about 3.3 m/s within one second, more than rolling to a
    // stop would explain.
    EXPECT_LT(controller->speed(), before - 10.f);
    EXPECT_FLOAT_EQ(controller->input().brake, 1.f);
}

TEST_F(DrivingScreen, EachControlModeShowsItsControls) {
    struct Mode {
        const char* name;
        bool tilt, steeringWheel;
        std::string picture;
        bool wheelShown, arrowsShown;
    };
    // Tilt hides both touch controls whatever the other flag says. Without tilt the flag chooses
    // between wheel and arrows, and an empty picture name hides the wheel without bringing the
    // arrows back.
    const Mode modes[] = {
        {"wheel", false, true, "wheel", true, false},
        {"arrows", false, false, "wheel", false, true},
        {"tilt after wheel", true, true, "wheel", false, false},
        {"tilt after arrows", true, false, "wheel", false, false},
        {"wheel while paused (no picture)", false, true, "", false, false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        player->useTilt = m.tilt;
        player->useSteeringWheel = m.steeringWheel;
        player->steeringWheelPicture = m.picture;
        engine.step(1.0 / 60.0);
        // One step after the change is enough, since the driver sets the visibility anew while it
        // updates. activeSelf() reads the object's own flag, not that of its parents.
        EXPECT_EQ(wheel->gameObject().activeSelf(), m.wheelShown);
        EXPECT_EQ(arrows->gameObject().activeSelf(), m.arrowsShown);
    }
    player->useTilt = false;
    player->useSteeringWheel = true;
    // A new name has to reach the Image on the wheel, not just make the wheel visible again.
    player->steeringWheelPicture = "truck_wheel_2";
    engine.step(1.0 / 60.0);
    EXPECT_EQ(wheel->gameObject().getComponent<Image>()->picture, "truck_wheel_2");
}

TEST_F(DrivingScreen, ArrowsSteerInArrowMode) {
    player->useSteeringWheel = false;
    // The fixture starts in wheel mode with the arrows hidden. This step shows them before a
    // finger goes down on one.
    engine.step(1.0 / 60.0);
    events.pointerDown(1, centre(*arrows->left));
    events.pointerDown(2, centre(*gas));
    engine.stepFrames(60);
    EXPECT_FLOAT_EQ(controller->input().steer, -1.f);
    EXPECT_FLOAT_EQ(controller->input().throttle, 1.f);
    EXPECT_LT(truck->transform().forward().x, -0.02f);
}

TEST_F(DrivingScreen, TiltSteersInTiltModeAndIgnoresTheWheel) {
    player->useTilt = true;
    player->tilt.deadZone = 0.05f;
    player->tilt.sensitivity = 2.5f;
    // The dead zone is taken off before scaling: (0.25 - 0.05) * 2.5 = 0.5.
    InputSystem::Of(engine).setAcceleration({0.25f, -0.97f, 0.f});
    engine.step(1.0 / 60.0);
    EXPECT_NEAR(controller->input().steer, 0.5f, 1e-4f);
    // 0.04 lies inside the dead zone. The steer must drop from 0.5 to exactly 0 in a single step,
    // so tilt is passed on without easing.
    InputSystem::Of(engine).setAcceleration({-0.04f, -0.99f, 0.f});
    engine.step(1.0 / 60.0);
    EXPECT_EQ(controller->input().steer, 0.f);
}

// Keys, a gamepad, tilt and the touch controls at once: a key or a stick that steers
// wins over the touch mode's steering, the further pressed pedal or key gives throttle
// and brake, and the horn sounds from either.
TEST_F(DrivingScreen, EverySourceDrivesAtOnceAndKeysOrAStickSteerOverTouch) {
    // Members left out of a case keep their defaults: wheel mode with nothing touched. `expected`
    // lists steer, throttle, brake and horn in that order.
    struct Case {
        const char* name;
        bool tilt = false, steeringWheel = true;
        std::vector<const char*> keys = {};
        float stick = 0.f;      // the gamepad's left stick
        float tiltX = 0.f;      // gravity along the screen's x axis
        float wheelTurn = 0.f;  // degrees the on-screen wheel is turned
        bool leftArrow = false, gasPedal = false, hornButton = false;
        DrivingInput expected;
    };
    // Where two sources disagree they pull in opposite directions, so a blend would show. With "D"
    // held and a tilt of -0.25 the tilt alone would give -0.5, and the expected steer is a full 1.
    // A stick at 0.1 counts as resting and does not take over.
    const Case cases[] = {
        {.name = "tilt mode: the stick steers left while the phone leans right",
         .tilt = true,
         .stick = -1.f,
         .tiltX = 0.25f,
         .expected = {-1.f, 0.f, 0.f}},
        {.name = "tilt mode: a stick at rest leaves the steering to the tilt",
         .tilt = true,
         .stick = 0.1f,
         .tiltX = 0.25f,
         .expected = {0.5f, 0.f, 0.f}},
        {.name = "tilt mode: the keyboard steers over the tilt",
         .tilt = true,
         .steeringWheel = false,
         .keys = {"D"},
         .tiltX = -0.25f,
         .expected = {1.f, 0.f, 0.f}},
        {.name = "wheel mode: the wheel steers while no key does",
         .wheelTurn = 135.f,
         .expected = {0.5f, 0.f, 0.f}},
        {.name = "wheel mode: a key steers over the turned wheel",
         .keys = {"Left"},
         .wheelTurn = 135.f,
         .expected = {-1.f, 0.f, 0.f}},
        {.name = "arrow mode: the arrow and the gas pedal with the brake key",
         .steeringWheel = false,
         .keys = {"Space"},
         .leftArrow = true,
         .gasPedal = true,
         .expected = {-1.f, 1.f, 1.f}},
        {.name = "the horn key", .keys = {"H"}, .expected = {0.f, 0.f, 0.f, true}},
        {.name = "the horn button with the gas key",
         .steeringWheel = false,
         .keys = {"W"},
         .hornButton = true,
         .expected = {0.f, 1.f, 0.f, true}},
    };
    auto& input = InputSystem::Of(engine);
    // The fixture has no horn button, so one is added at the top centre, clear of the wheel and
    // the pedals.
    auto& horn = pedalAt(canvas, "Horn", {0.5f, 1.f});
    player->hornButton = &horn;
    player->tilt = TiltSteering{0.05f, 2.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode has to change before anything is pressed, because the touch controls of the
        // other mode are still hidden at this point.
        player->useTilt = c.tilt;
        player->useSteeringWheel = c.steeringWheel;
        engine.stepFrames(1);  // the mode's controls show
        for (const char* k : c.keys)
            input.keyDown(k);
        input.gamepadAxis("leftx", c.stick);
        input.setAcceleration({c.tiltX, -0.97f, 0.f});
        // The touches use separate pointer ids, 1 to 4, so that one press doesn't replace another
        // when a case combines them.
        if (c.wheelTurn != 0.f) turnWheel(1, -90.f, -90.f + c.wheelTurn);
        if (c.leftArrow) events.pointerDown(2, centre(*arrows->left));
        if (c.gasPedal) events.pointerDown(3, centre(*gas));
        if (c.hornButton) events.pointerDown(4, centre(horn));
        // Long enough for pedal levels to climb to 1, since they rise over time and don't jump.
        engine.stepFrames(30);
        EXPECT_NEAR(controller->input().steer, c.expected.steer, 0.01f);
        EXPECT_FLOAT_EQ(controller->input().throttle, c.expected.throttle);
        EXPECT_FLOAT_EQ(controller->input().brake, c.expected.brake);
        EXPECT_EQ(controller->input().horn, c.expected.horn);
        // Clears keys, fingers and tilt, then waits a second for the wheel to spring back and the
        // pedals to fall. Otherwise a case would start with what is left of the one before.
        input.releaseAll();
        events.cancelAll();
        input.setAcceleration({0.f, -1.f, 0.f});
        engine.stepFrames(60);
    }
}

// However the controls are let go, nothing stays pressed: the truck rolls on
// without throttle or brake and slows by itself.
TEST_F(DrivingScreen, LettingGoOfEverythingLeavesTheTruckCoasting) {
    auto& input = InputSystem::Of(engine);
    // `release` is called later, in the loop, while the same three throttle sources are held down.
    // The lambdas capture by reference and must not outlive this test.
    struct LetGo {
        const char* name;
        std::function<void()> release;
    };
    const LetGo ways[] = {
        {"every finger, key and trigger lifted",
         [&] {
             events.pointerUp(1, centre(*wheel));
             events.pointerUp(2, centre(*gas));
             input.keyUp("Up");
             input.gamepadAxis("righttrigger", 0.f);
         }},
        {"the window loses focus",
         [&] {
             // Nothing else resets the right trigger here, so releaseAll() has to clear the
             // gamepad's axes along with the keys.
             input.releaseAll();
             events.cancelAll();
         }},
        {"the gamepad is unplugged while the fingers lift",
         [&] {
             // The reset covers the trigger. The pedal and the key still need their own release.
             input.resetGamepad();
             events.cancelAll();
             input.keyUp("Up");
         }},
    };
    for (const LetGo& way : ways) {
        SCOPED_TRACE(way.name);
        // Puts the truck back at the start, at rest and facing +z, so that the ways are compared
        // from the same state and don't build on each other's speed.
        truck->getComponent<Rigidbody>()->setVelocity(Vec3(0.f));
        truck->transform().setPositionAndRotation({0, 0.9f, -200}, math::Identity());
        turnWheel(1, -90.f, -60.f);
        // Pedal, key and trigger all ask for full throttle at once, so any one of them left
        // pressed would keep it up after the release.
        events.pointerDown(2, centre(*gas));
        input.keyDown("Up");
        input.gamepadAxis("righttrigger", 1.f);
        engine.stepFrames(240);
        // Without this the zeros below would also pass if nothing had been pressed in the first
        // place.
        ASSERT_FLOAT_EQ(controller->input().throttle, 1.f);
        way.release();
        engine.stepFrames(30);
        const DrivingInput& in = controller->input();
        EXPECT_EQ(in.throttle, 0.f);
        EXPECT_EQ(in.brake, 0.f);
        EXPECT_EQ(in.steer, 0.f);
        // Taken after the half second in which the pedal and the wheel return. In the next second
        // the truck must lose some speed but less than a fifth of it.
        const float rolling = controller->speed();
        engine.stepFrames(60);
        EXPECT_LT(controller->speed(), rolling) << "not accelerating";
        EXPECT_GT(controller->speed(), 0.8f * rolling) << "not braking";
    }
}

TEST(TiltSteering, ADeadZoneThenSteerInProportionUpToFullLock) {
    const TiltSteering tilt{0.05f, 2.5f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, steer;
    };
    // The edge of the dead zone still gives 0, and 0.45 is just enough for full lock: (0.45 -
    // 0.05) * 2.5 = 1. A tilt of -1 would give -2.375 and is clamped to -1. A NaN reading must
    // become 0, or it would spread into the steering.
    for (Case c : {Case{0.f, 0.f}, Case{0.05f, 0.f}, Case{-0.049f, 0.f}, Case{0.25f, 0.5f},
                   Case{-0.25f, -0.5f}, Case{0.45f, 1.f}, Case{-1.f, -1.f}, Case{nan, 0.f}}) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(tilt.steer({c.x, -0.9f, 0.3f}), c.steer, 1e-5f);
    }
    // A wider dead zone swallows the same tilt.
    EXPECT_EQ((TiltSteering{0.3f, 2.5f}.steer({0.25f, -0.97f, 0.f})), 0.f);
}

}  // namespace

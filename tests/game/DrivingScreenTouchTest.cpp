// Two fingers on the "Game" scene's driving screen at once: one steers (the
// wheel or the right arrow) while the other holds the gas, fed to the event
// system as the platform feeds touches (one pointer id per finger).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

using Mode = DataContainer::ControlTypes;

struct TouchCase {
    std::string name;
    Mode mode;
    bool gasFirst;  // which finger goes down first
};

// A phone-shaped screen, so the canvas is scaled and positions are not canvas units.
const hw::Vec2 Screen{2340.f, 1080.f};

// One finger, as the platform reports it: down, moves and up under one pointer id.
struct Finger {
    hw::EventSystem& ui;
    int id;
    hw::Vec2 at{0.f};

    hw::GameObject* down(const hw::Vec2& p) {
        at = p;
        return ui.pointerDown(id, p).target.get();
    }
    void move(const hw::Vec2& p) {
        at = p;
        ui.pointerMove(id, p);
    }
    void up() { ui.pointerUp(id, at); }
};

hw::UiRect RectOf(const hw::Component& c) {
    return c.gameObject().getComponent<hw::RectTransform>()->screenRect();
}

// Degrees about the vertical axis, clockwise seen from above (right turns grow it).
float Heading(const hw::GameObject& truck) {
    const hw::Vec3 f = truck.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The turn from one heading to another, -180..180.
float Turn(float from, float to) {
    float d = std::fmod(to - from + 540.f, 360.f);
    return d - 180.f;
}

struct DrivingScreenTouchTest : testing::DriveFixture, ::testing::WithParamInterface<TouchCase> {
    hw::EventSystem& ui() { return hw::EventSystem::Of(*engine); }
    bool wheelMode() const { return GetParam().mode == Mode::WHEEL; }

    // The control the steering finger goes down on, as the truck reads it.
    hw::Component& steeringControl() {
        if (wheelMode()) return *player().steeringWheel;
        return *player().arrowButtons->right;
    }

    // Where the steering finger goes down: the top of the wheel's rim, or the arrow's centre.
    hw::Vec2 steeringStart() {
        hw::UiRect r = RectOf(steeringControl());
        return wheelMode() ? r.center() - hw::Vec2(0.f, r.size.y * 0.4f) : r.center();
    }

    // Turns the wheel clockwise by dragging round its rim, one move a frame;
    // an arrow is just held.
    void steer(Finger& f, int frames) {
        hw::UiRect r = RectOf(steeringControl());
        const float radius = r.size.y * 0.4f;
        for (int i = 1; i <= frames; ++i) {
            if (wheelMode()) {
                const float a = glm::radians(-90.f + 150.f * static_cast<float>(i) / frames);
                f.move(r.center() + radius * hw::Vec2(std::cos(a), std::sin(a)));
            }
            engine->stepFrames(1);
        }
    }
};

TEST_P(DrivingScreenTouchTest, OneFingerSteersWhileAnotherHoldsTheGas) {
    const TouchCase& c = GetParam();
    dc().controlType = c.mode;
    ui().setScreenSize(Screen);
    driven();
    startDrive();
    engine->stepFrames(60);  // the truck settles on its springs; the mode's controls show
    ASSERT_TRUE(steeringControl().gameObject().activeInHierarchy());
    hw::PedalButton& gas = *player().gasPedal;
    hw::GameObject& truck = *gm().playerCar;
    const float heading = Heading(truck);
    EXPECT_LT(vc().speed(), 1.f);

    Finger steering{ui(), 1}, pedal{ui(), 2};
    const hw::Vec2 gasAt = RectOf(gas).center();
    hw::GameObject* steerTarget = nullptr;
    hw::GameObject* gasTarget = nullptr;
    if (c.gasFirst) gasTarget = pedal.down(gasAt);
    steerTarget = steering.down(steeringStart());
    if (!c.gasFirst) gasTarget = pedal.down(gasAt);
    EXPECT_EQ(steerTarget, &steeringControl().gameObject());
    EXPECT_EQ(gasTarget, &gas.gameObject());

    steer(steering, 20);
    if (wheelMode()) {
        // The wheel's picture turns in place, about its own centre.
        const auto& wheel = *steeringControl().gameObject().getComponent<hw::Image>();
        EXPECT_GT(player().steeringWheel->angle(), 90.f);
        EXPECT_LT(glm::distance(wheel.screenPivot(), wheel.screenRect().center()), 0.5f);
    }
    engine->stepFrames(70);
    EXPECT_TRUE(gas.isPressed());
    EXPECT_GT(vc().input().steer, 0.4f) << "steering right";
    EXPECT_GT(vc().input().throttle, 0.95f);
    EXPECT_GT(vc().speed(), 8.f);
    const float turned = Turn(heading, Heading(truck));
    EXPECT_GT(turned, 5.f) << "the truck turns right";

    // The steering finger lifts: the steering returns, the gas stays down.
    steering.up();
    engine->stepFrames(30);
    EXPECT_NEAR(vc().input().steer, 0.f, 0.01f);
    EXPECT_TRUE(gas.isPressed());
    EXPECT_GT(vc().input().throttle, 0.95f);
    if (wheelMode()) {
        EXPECT_FALSE(player().steeringWheel->isHeld());
    }

    // The gas finger lifts too: nothing is held.
    pedal.up();
    engine->stepFrames(30);
    EXPECT_FALSE(gas.isPressed());
    EXPECT_EQ(vc().input().throttle, 0.f);
    EXPECT_EQ(vc().input().steer, 0.f);
    EXPECT_FALSE(ui().isPointerDown(1));
    EXPECT_FALSE(ui().isPointerDown(2));
}

INSTANTIATE_TEST_SUITE_P(Modes, DrivingScreenTouchTest,
                         ::testing::Values(TouchCase{"WheelThenGas", Mode::WHEEL, false},
                                           TouchCase{"GasThenWheel", Mode::WHEEL, true},
                                           TouchCase{"ArrowThenGas", Mode::ARROW, false},
                                           TouchCase{"GasThenArrow", Mode::ARROW, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace haulway

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/DebugOverlay.h"
#include "platform_sdl/SdlInputBridge.h"

namespace {

// A gamepad's accelerometer reaches the input layer as gravity in g (SDL
// reports the opposite, the reaction, in m/s^2).
TEST(SdlTilt, AGamepadAccelerometerGivesGravityInG) {
    hw::Engine engine;
    hw::platform_sdl::SdlInputBridge bridge(engine);
    auto& input = hw::InputSystem::Of(engine);
    EXPECT_FALSE(input.hasAccelerometer());
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = 0.f;
    e.csensor.data[1] = SDL_STANDARD_GRAVITY;  // held upright: the device feels +1 g up
    e.csensor.data[2] = 0.5f * SDL_STANDARD_GRAVITY;
    bridge.handle(e);
    EXPECT_TRUE(input.hasAccelerometer());
    EXPECT_NEAR(input.acceleration().y, -1.f, 1e-5f);
    EXPECT_NEAR(input.acceleration().z, -0.5f, 1e-5f);

    // A gyroscope's readings are not tilt.
    e.csensor.sensor = SDL_SENSOR_GYRO;
    e.csensor.data[1] = 3.f;
    bridge.handle(e);
    EXPECT_NEAR(input.acceleration().y, -1.f, 1e-5f);
}

TEST(DebugOverlay, CommandsLastOneFrameInOrderAndBadOnesAreDropped) {
    hw::Engine engine;
    auto& overlay = hw::DebugOverlay::Of(engine);
    overlay.rect({10, 10}, {100, 20}, {0, 0, 0, 0.5f});
    overlay.text({12, 12}, "60 fps");
    overlay.text({NAN, 0}, "lost");
    overlay.rect({0, 0}, {-5, 5}, {1, 1, 1, 1});
    overlay.text({0, 0}, "");
    ASSERT_EQ(overlay.commands().size(), 2u);
    EXPECT_EQ(overlay.commands()[0].kind, hw::DebugOverlay::Command::Kind::Rect);
    EXPECT_EQ(overlay.commands()[1].text.text, "60 fps");
    engine.step(1.0 / 60.0);
    EXPECT_TRUE(overlay.commands().empty());
}

}  // namespace

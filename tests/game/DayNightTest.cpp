/*
 * Steps a small engine scene and checks how the day-night cycle drives its timer, the sun and the
 * render colours. The timer counts down from 300 toward night and, once it reaches zero, turns and
 * counts up toward day.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/RenderSettings.h"
#include "game/sky/DayNight.h"

using namespace haulway;

namespace {

class DayNightTest : public ::testing::Test {
  protected:
    hw::Engine engine;
    hw::LightSource* sun = nullptr;
    DayNight* cycle = nullptr;

    void SetUp() override {
        hw::GameObject& parent = engine.createObject("Parent");
        parent.transform().setPosition({5.f, 0.f, 0.f});
        hw::GameObject& o = engine.createObject("Sun", &parent.transform());
        sun = &o.addComponent<hw::LightSource>(hw::LightSource::Type::Directional, hw::Vec3(1.f),
                                               1.f);
        cycle = &o.addComponent<DayNight>();
        cycle->dayCol = {1.f, 1.f, 1.f, 1.f};
        cycle->nightCol = {0.f, 0.2f, 0.4f, 1.f};
        // Colours are set before this first step, so the cycle has them when it starts.
        engine.step(1.0 / 60.0);
    }
    // Quarter-second steps; the small margin stops rounding from adding one. run(1) makes four.
    void run(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.25f)
            engine.step(0.25);
    }
};

TEST_F(DayNightTest, StartsAtFullDayDetachedAndDarkensAtOnce) {
    EXPECT_EQ(cycle->transform().parent(), nullptr);
    EXPECT_EQ(cycle->transform().position(), hw::Vec3(5.f, 0.f, 0.f));
    EXPECT_FALSE(cycle->toDay);
    EXPECT_NEAR(cycle->colorTimer, 300.f, 1e-3f);
    run(1.f);
    EXPECT_NEAR(cycle->colorTimer, 299.f, 1e-3f);
}

TEST_F(DayNightTest, HalfwayIsHalfLightAndTheMiddleColourThenTurnsAtNight) {
    // One step brings 150.25 to 150, half of 300. Each colour is then the mean of day and night:
    // green (1 + 0.2) / 2 = 0.6, blue 0.7.
    cycle->ChangeDayTime(false, 150.25f);
    engine.step(0.25);
    EXPECT_NEAR(sun->intensity, 0.5f, 1e-4f);
    const auto& rs = hw::RenderSettings::Of(engine);
    EXPECT_NEAR(rs.fogColour.y, 0.6f, 1e-4f);
    EXPECT_NEAR(rs.ambientColour.z, 0.7f, 1e-4f);
    EXPECT_NEAR(rs.skyColour.x, 0.5f, 1e-4f);
    run(150.f);
    EXPECT_TRUE(cycle->toDay);
    EXPECT_NEAR(cycle->colorTimer, 0.f, 1e-3f);
    run(1.f);
    EXPECT_NEAR(cycle->colorTimer, 1.f, 1e-3f);
}

TEST_F(DayNightTest, ARestoredEveningGoesOnTowardNight) {
    cycle->ChangeDayTime(false, 20.f);
    run(10.f);
    EXPECT_NEAR(cycle->colorTimer, 10.f, 1e-3f);
    EXPECT_FALSE(cycle->toDay);
    // Only 10 seconds remained, so the turn falls within these 12.
    run(12.f);
    EXPECT_TRUE(cycle->toDay);
}

}  // namespace

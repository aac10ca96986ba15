/*
 * Plays clips on a two-part figure and reads the pose back from the child's transform. The fixture
 * builds the figure and its clips before each test; Play poses at once, and after that each engine
 * step moves clip time on by the step's length.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Animation.h"

using namespace hw;

namespace {

struct AnimationTest : ::testing::Test {
    Engine engine;
    GameObject* leg = nullptr;
    Animation* anim = nullptr;

    void SetUp() override {
        GameObject& body = engine.createObject("Walker");
        leg = &engine.createObject("Leg", &body.transform());
        anim = &body.addComponent<Animation>();
        Animation::Clip swing;
        swing.length = 1.f;
        swing.tracks = {
            {"Leg", {{0.f, {20.f, 0.f, 0.f}}, {0.5f, {-20.f, 0.f, 0.f}}, {1.f, {20.f, 0.f, 0.f}}}}};
        anim->addClip("walk", swing);
        anim->addClip("idle", {});
    }
    // Brings the angle into the range above -180 up to 180, so that 340 reads as -20 and can be
    // compared with the keys.
    float legAngle() const {
        float x = leg->transform().localEulerAngles().x;
        return x > 180.f ? x - 360.f : x;
    }
};

TEST_F(AnimationTest, EasesBetweenKeysAndLoops) {
    ASSERT_TRUE(anim->Play("walk"));
    EXPECT_NEAR(legAngle(), 20.f, 1e-3f) << "posed at once";
    engine.step(0.25);
    EXPECT_NEAR(legAngle(), 0.f, 1e-3f);
    engine.step(0.25);
    EXPECT_NEAR(legAngle(), -20.f, 1e-3f);
    engine.step(0.25);
    engine.step(0.25);
    // Four quarter steps have ended the one-second clip, so this eighth falls a quarter of the way
    // from the key at 20 to the one at -20, which is 10.
    engine.step(0.125);
    EXPECT_NEAR(anim->clipTime(), 0.125f, 1e-5f) << "round again";
    EXPECT_NEAR(legAngle(), 10.f, 1e-3f);
}

TEST_F(AnimationTest, PlayingTheSameClipGoesOnAndAnUnknownOneChangesNothing) {
    anim->Play("walk");
    engine.step(0.25);
    anim->Play("walk");
    EXPECT_NEAR(anim->clipTime(), 0.25f, 1e-5f);
    EXPECT_FALSE(anim->Play("dance"));
    EXPECT_TRUE(anim->isPlaying("walk"));
    anim->Play("idle");
    EXPECT_EQ(anim->playing(), "idle");
    EXPECT_EQ(anim->clipTime(), 0.f);
}

TEST_F(AnimationTest, AMissingPartIsNamedAndSkipped) {
    LogCapture log;
    Animation::Clip clip;
    clip.tracks = {{"Tail", {{0.f, {5.f, 0.f, 0.f}}}}};
    anim->addClip("wag", clip);
    EXPECT_TRUE(anim->Play("wag"));
    EXPECT_TRUE(log.contains("names no part 'Tail'"));
    engine.step(0.1);
}

}  // namespace

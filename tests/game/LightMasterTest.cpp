/*
 * Checks how a LightMaster steps three image and light pairs through their modes, and that a
 * second one gives way to the first. The fixture builds the component with its pairs, show sets
 * their active flags by hand and shown reads them back, so the tests call ChangeLight or Reset
 * between the two.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "game/sky/LightMaster.h"

using namespace haulway;

namespace {

class LightMasterTest : public ::testing::Test {
  protected:
    hw::Engine engine;
    LightMaster* lm = nullptr;

    void SetUp() override {
        lm = &engine.createObject("LightMaster").addComponent<LightMaster>();
        for (int i = 0; i < 3; ++i) {
            lm->images.emplace_back(&engine.createObject("Image" + std::to_string(i)));
            lm->lights.emplace_back(&engine.createObject("Light" + std::to_string(i)));
        }
    }
    void show(int mode) {
        for (int i = 0; i < 3; ++i) {
            lm->images[i]->setActive(i == mode);
            lm->lights[i]->setActive(i == mode);
        }
    }
    // A mode counts as shown only when its image and its light are both on; -1 means that no pair
    // is complete.
    int shown() const {
        int s = -1;
        for (int i = 0; i < 3; ++i)
            if (lm->images[i]->activeSelf() && lm->lights[i]->activeSelf()) s = i;
        return s;
    }
};

TEST_F(LightMasterTest, StepsThroughTheModesAndWrapsAfterTheLast) {
    show(0);
    lm->ChangeLight();
    EXPECT_EQ(shown(), 1);
    lm->ChangeLight();
    EXPECT_EQ(shown(), 2);
    lm->ChangeLight();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(lm->active, 0);
}

TEST_F(LightMasterTest, WithNoImageShownShowsTheCurrentModeAndResetGoesToModeZero) {
    // -1 equals no index, so all three pairs go off.
    show(-1);
    lm->active = 2;
    lm->ChangeLight();
    EXPECT_EQ(shown(), 2);
    lm->Reset();
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(lm->images[2]->activeSelf());
}

TEST_F(LightMasterTest, ASecondLightMasterRemovesItself) {
    hw::Handle<hw::GameObject> other(&engine.createObject("Other"));
    EXPECT_FALSE(other->addComponent<LightMaster>().enabled());
    EXPECT_EQ(LightMaster::instance.get(), lm);
    // The handle turns false once this step has destroyed the object.
    engine.step(1.0 / 60);
    EXPECT_FALSE(other);
    EXPECT_EQ(LightMaster::instance.get(), lm);
}

}  // namespace

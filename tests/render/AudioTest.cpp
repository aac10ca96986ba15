/*
 * Checks the synthesised clips as raw samples, then plays sources through an engine stepped at 60
 * frames a second. Playback is judged by isPlaying after simulated time, so no test waits for real
 * time. The last tests cover how speed sets the pitch of the engine note.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClipSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/EngineSound.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

namespace {

// The peak is taken over absolute values, so it must clear 0.1 to count as audible and stay within
// 1 to avoid clipping.
TEST(AudioClipSynth, EveryClipIsAudibleAndWithinRange) {
    for (const auto& clip : hw::AudioClipSynth::StandardClips()) {
        ASSERT_GT(clip.seconds(), 0.1) << clip.name;
        float peak = 0.f;
        for (float s : clip.samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << clip.name;
        EXPECT_LE(peak, 1.f) << clip.name;
    }
}

// Uses the clip's own largest step between neighbouring samples as the limit for the seam, so the
// test needs no fixed threshold per clip.
TEST(AudioClipSynth, LoopedClipsJoinWithoutAClick) {
    for (const auto& clip :
         {hw::AudioClipSynth::EngineNote(), hw::AudioClipSynth::CityBackground()}) {
        // The jump from the last sample back to the first is no bigger than a normal step.
        float biggestStep = 0.f;
        for (size_t i = 1; i < clip.samples.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
        EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), biggestStep + 1e-4f)
            << clip.name;
    }
}

class AudioFixture : public ::testing::Test {
  protected:
    hw::Engine engine;
    hw::AudioSystem& audio = hw::AudioSystem::Of(engine);
    hw::GameObject& object = engine.createObject("Speaker");
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame before the cast cuts off the fraction: 0.1 s
        // gives 6.5 and so 6 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            engine.step(1.0 / 60.0);
    }
};

TEST_F(AudioFixture, AClipPlaysForItsLengthUnlessItLoops) {
    auto& horn = object.addComponent<hw::AudioSource>("horn");
    auto& city = object.addComponent<hw::AudioSource>("city", true);
    horn.Play();
    city.Play();
    EXPECT_TRUE(horn.isPlaying());
    run(1.0);
    EXPECT_TRUE(horn.isPlaying());  // the horn is 1.2 s long
    // Brings the total to 1.5 s, past the end of the horn, while the looping source goes on until
    // it is stopped.
    run(0.5);
    EXPECT_FALSE(horn.isPlaying());
    EXPECT_TRUE(city.isPlaying());
    city.Stop();
    EXPECT_FALSE(city.isPlaying());
}

TEST_F(AudioFixture, PauseHoldsEveryVoiceAndVolumeIsClamped) {
    auto& horn = object.addComponent<hw::AudioSource>("horn");
    horn.Play();
    audio.setPaused(true);
    // Three seconds are well over the clip's 1.2 s, so the horn can only still be playing if
    // paused time doesn't count.
    run(3.0);
    EXPECT_TRUE(horn.isPlaying());
    audio.setPaused(false);
    run(1.5);
    EXPECT_FALSE(horn.isPlaying());
    audio.setVolume(3.f);
    EXPECT_EQ(audio.volume(), 1.f);
    audio.setVolume(-1.f);
    EXPECT_EQ(audio.volume(), 0.f);
}

TEST_F(AudioFixture, DisablingTheObjectStopsItsSound) {
    auto& city = object.addComponent<hw::AudioSource>("city", true);
    engine.step(1.0 / 60.0);
    city.Play();
    object.setActive(false);
    EXPECT_FALSE(city.isPlaying());
}

// Plays twice to show that a repeated failure is harmless too, then steps six frames with the
// silent source in place.
TEST_F(AudioFixture, AnUnknownClipPlaysNothingAndDoesNotStop) {
    auto& bad = object.addComponent<hw::AudioSource>("no such clip");
    bad.Play();
    bad.Play();
    EXPECT_FALSE(bad.isPlaying());
    run(0.1);
}

TEST(EngineSound, PitchRisesWithSpeedUpToTopSpeed) {
    struct Case {
        float speed, expected;
    };
    // Pitch is linear in the size of the speed: 0.7 + 1.5 * 60 / 120 = 1.45. Above 120 it stays at
    // 2.2, and reversing at 60 sounds like driving at 60.
    const Case cases[] = {{0.f, 0.7f}, {60.f, 1.45f}, {120.f, 2.2f}, {300.f, 2.2f}, {-60.f, 1.45f}};
    for (const Case& c : cases)
        EXPECT_NEAR(hw::EngineSound::PitchFor(c.speed, 120.f, 0.7f, 2.2f), c.expected, 1e-5f)
            << c.speed;
    // A top speed of zero can't be divided by, so the lowest pitch is expected.
    EXPECT_EQ(hw::EngineSound::PitchFor(50.f, 0.f, 0.7f, 2.2f), 0.7f);
}

TEST(EngineSound, KeepsTheEngineNoteLoopingAtThePitchOfTheSpeed) {
    hw::Engine engine;
    auto& truck = engine.createObject("Truck");
    auto& sound = truck.addComponent<hw::EngineSound>();
    sound.speed = 120.f;
    engine.step(1.0 / 60.0);
    // The test adds no AudioSource of its own; the engine sound must have supplied one by the end
    // of the first frame.
    auto* source = truck.getComponent<hw::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_NEAR(source->pitch, sound.maxPitch, 1e-5f);
}

}  // namespace

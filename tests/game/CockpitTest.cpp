/*
 * Steps an engine through simulated time to check the horn, the pedal sound, the frame rate meter
 * and the spawning test view. The shared fixture swaps in a silent audio backend that counts clip
 * starts into an integer of the fixture, which a test can reset between presses. Input comes from
 * direct pointer calls or from simulated mouse clicks, and an engine step must follow before the
 * effect is checked. The view's tests extend the fixture with a small tagged world and a camera,
 * built before each test body runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PedalButton.h"
#include "game/base/ClockReasons.h"
#include "game/hud/HornButton.h"
#include "game/testscenes/CameraGUI.h"
#include "game/testscenes/GuyFPS.h"
#include "game/widgets/StopSound.h"

using namespace hw;
using haulway::CameraGUI;
using haulway::GuyFPS;
using haulway::HornButton;
using haulway::StopSound;

namespace {

// Keeps the silent backend's timing and counts the starts of each clip.
class CountingBackend : public SilentAudioBackend {
  public:
    // Points at the fixture's counter. The engine takes ownership of the backend, so this pointer
    // is how a test still reads and resets the count.
    int* starts;
    explicit CountingBackend(int* s) : starts(s) {}
    VoiceId play(const std::string& clip, const VoiceParams& params) override {
        ++*starts;
        return SilentAudioBackend::play(clip, params);
    }
};

struct CockpitTest : ::testing::Test {
    Engine engine;
    int starts = 0;

    CockpitTest() {
        auto backend = std::make_unique<CountingBackend>(&starts);
        backend->addClip({"beep", 100, std::vector<float>(100)});  // one second
        engine.addSystem(std::make_unique<AudioSystem>(engine, std::move(backend)));
    }
    // Steps until the engine's own time has advanced by `seconds`. The default frame of 0.125 is
    // exact in binary, so 3.0 s is exactly 24 steps. The 1e-9 margin keeps rounding with frames
    // such as 0.02 from adding a step. The loop ends only when engine time moves on, so don't use
    // it while the clock is stopped.
    void runFor(double seconds, double frame = 0.125) {
        const double until = engine.time().time + seconds;
        while (engine.time().time < until - 1e-9)
            engine.step(frame);
    }
};

TEST_F(CockpitTest, TheHornRepeatsWhileHeldAndStopsOnRelease) {
    GameObject& o = engine.createObject("HornButton");
    auto& sound = o.addComponent<AudioSource>("beep");
    // The horn is added after the source, since it takes the source found on its own object.
    auto& horn = o.addComponent<HornButton>();
    EXPECT_EQ(horn.hornSound.get(), &sound);
    horn.OnPointerDown({});
    runFor(3.0);
    EXPECT_EQ(starts, 3) << "a one-second clip, held for three seconds";
    horn.OnPointerUp({});
    engine.step(0.125);
    EXPECT_FALSE(sound.isPlaying());

    // The second press ends halfway through the one-second clip, so silence after the release
    // can't be the clip running out by itself.
    starts = 0;
    horn.OnPointerDown({});
    runFor(0.5);
    EXPECT_TRUE(sound.isPlaying());
    horn.OnPointerUp({});
    engine.step(0.125);
    EXPECT_FALSE(sound.isPlaying()) << "cut off at once";
    EXPECT_EQ(starts, 1);
}

TEST_F(CockpitTest, ThePedalSoundPlaysOnceAfterHalfASecondOfAPress) {
    struct Case {
        double held;
        int plays;
    };
    // Half a second is the limit and doesn't itself count: four frames (0.5 s) play nothing, five
    // frames (0.625 s) play once, and a long hold doesn't repeat the clip.
    for (Case c : {Case{0.5, 0}, Case{0.625, 1}, Case{5.0, 1}}) {
        GameObject& o = engine.createObject("Brake");
        auto& pedal = o.addComponent<PedalButton>();
        pedal.riseRate = pedal.fallRate = 1000.f;  // the level follows the press at once
        o.addComponent<AudioSource>("beep");
        o.addComponent<StopSound>();
        // One step without a press comes before the counter is cleared, so just the starts caused
        // by the press are counted.
        engine.step(0.125);
        starts = 0;
        pedal.OnPointerDown({});
        runFor(c.held);
        pedal.OnPointerUp({});
        // Another second after the release would reveal a late start, above all for the press that
        // was too short.
        runFor(1.0);
        EXPECT_EQ(starts, c.plays) << "held " << c.held << " s";
        engine.destroyImmediate(o);
    }
}

TEST_F(CockpitTest, ThePedalSoundCanPlayAgainAfterALetGo) {
    GameObject& o = engine.createObject("Brake");
    auto& pedal = o.addComponent<PedalButton>();
    pedal.riseRate = pedal.fallRate = 1000.f;
    o.addComponent<AudioSource>("beep");
    auto& stop = o.addComponent<StopSound>();
    // Letting go must clear both the `played` mark and the timer. With the mark left set the
    // second press would stay silent, and with the timer left running it would sound too early.
    for (int press = 0; press < 2; ++press) {
        pedal.OnPointerDown({});
        runFor(1.0);
        EXPECT_TRUE(stop.played);
        pedal.OnPointerUp({});
        runFor(0.25);
        EXPECT_FALSE(stop.played);
        EXPECT_EQ(stop._timer, 0.f);
    }
    EXPECT_EQ(starts, 2);
}

TEST_F(CockpitTest, TheMeterShowsTheMeanRateAndTheLongestFrame) {
    EventSystem::Of(engine).setScreenSize({800.f, 600.f});
    auto& meter = engine.createObject("Meter").addComponent<GuyFPS>();
    runFor(0.4, 0.02);
    EXPECT_EQ(meter.format, "") << "empty until the first interval ends";
    // The first interval ends somewhere between 0.4 and 0.6 s. Frames of 0.02 s give 1 / 0.02 = 50
    // fps.
    runFor(0.2, 0.02);
    EXPECT_EQ(meter.format, "50.00 fps");
    EXPECT_EQ(meter.label(), "50.00 fps | -> 0.02");
    // A single slow frame is followed by a second of quick ones. The label's last four characters
    // must still show 0.20, so the longest frame outlives the intervals after it.
    engine.step(0.2);
    runFor(1.0, 0.02);
    EXPECT_EQ(meter.label().substr(meter.label().size() - 4), "0.20") << meter.label();
    // A stopped clock leaves the figures as they were.
    const std::string before = meter.format;
    engine.clock().stop(haulway::ClockReason::Pause);
    // These are counted steps, 60 * 0.02 = 1.2 s of frames, which would have been enough to end an
    // interval on a running clock.
    for (int i = 0; i < 60; ++i)
        engine.step(0.02);
    EXPECT_EQ(meter.format, before);
    EXPECT_EQ(meter.longestFrame, 0.2f);
    engine.clock().release(haulway::ClockReason::Pause);
    engine.step(0.02);
    bool drawn = false;
    // Looks for the label among the overlay's draw commands. The screen is 600 px high, so 30 px
    // above the bottom is y = 570, with 2 px allowed either way.
    for (const auto& c : DebugOverlay::Of(engine).commands())
        if (c.kind == DebugOverlay::Command::Kind::Text && c.text.text == meter.label())
            drawn = c.text.position.y >= 570.f - 2.f && c.text.position.y <= 572.f;
    EXPECT_TRUE(drawn) << "a label 30 px above the bottom";
}

struct TestViewTest : CockpitTest {
    CameraGUI* view = nullptr;
    GameObject* field = nullptr;

    void SetUp() override {
        EventSystem::Of(engine).setScreenSize({1000.f, 600.f});
        engine.registerScene("Menu", [](Engine&) {});
        // Three objects tagged Node and one tagged Player are what the view is expected to count
        // as x = 3 and y = 1.
        for (int i = 0; i < 3; ++i) {
            GameObject& n = engine.createObject("node");
            n.setTag("Node");
        }
        engine.createObject("truck").setTag("Player");
        field = &engine.createObject("Ground");
        field->setTag("Ground");
        field->transform().setPosition({10.f, 0.f, 40.f});
        field->transform().setEulerAngles({0.f, 30.f, 0.f});
        // A height of 0.2 around y = 0 puts the top face at 0.1, the height the clicks aim at. The
        // field's yaw of 30 degrees lets a test see that a spawned object takes over the rotation
        // too.
        field->addComponent<BoxCollider>().setSize({40.f, 0.2f, 40.f});
        GameObject& wall = engine.createObject("Wall");
        wall.transform().setPosition({-30.f, 0.f, 40.f});
        wall.addComponent<BoxCollider>().setSize({20.f, 0.2f, 40.f});
        engine.beginBatch();
        GameObject& camera = engine.createObject("Camera");
        camera.transform().setPosition({0.f, 40.f, 0.f});
        camera.transform().lookAt({0.f, 0.f, 40.f});
        camera.addComponent<Camera>();
        view = &camera.addComponent<CameraGUI>();
        view->nextScene = "Menu";
        view->stats = true;
        // The spawned object gets its own tag, so tests can find it apart from the player counted
        // at the start.
        view->AI = {"Walker", [](GameObject& root) { root.setTag("Spawned"); }};
        engine.endBatch();
        engine.step(1.0 / 60.0);
    }
    // A left click released at a pixel.
    void click(const Vec2& pixel) {
        // Press and release fall in separate frames, so the input system sees both edges of the
        // click.
        auto& input = InputSystem::Of(engine);
        input.setPointerPosition(pixel);
        input.keyDown("Mouse0");
        engine.step(1.0 / 60.0);
        input.keyUp("Mouse0");
        engine.step(1.0 / 60.0);
    }
    // Where a world point shows on the screen, found by the view's own rays.
    Vec2 pixelOf(const Vec3& world) {
        // Tries a grid of pixels 5 apart, 200 * 120 rays, and meets each ray with the level plane
        // at the point's height. The pixel whose hit lies nearest wins, so the answer is close but
        // not exact. A ray pointing away from the plane gives a negative t and is passed over; a
        // level ray gives a distance that is not a number and fails the comparison.
        Vec2 best(0.f);
        float closest = 1e9f;
        for (float px = 0; px < 1000; px += 5)
            for (float py = 0; py < 600; py += 5) {
                Vec3 o, d;
                view->screenRay({px, py}, o, d);
                const float t = (world.y - o.y) / d.y;
                const float miss = glm::length(o + t * d - world);
                if (t > 0 && miss < closest) {
                    closest = miss;
                    best = {px, py};
                }
            }
        return best;
    }
};

TEST_F(TestViewTest, CountsTheWaypointsAndPlayersAndSitsSevenPixelsIn) {
    EXPECT_EQ(view->x, 3);
    EXPECT_EQ(view->y, 1);
    EXPECT_EQ(view->left(), 7);
    std::vector<std::string> texts;
    for (const auto& c : DebugOverlay::Of(engine).commands())
        if (c.kind == DebugOverlay::Command::Kind::Rect) {
            EXPECT_EQ(c.rect.min.x, 7.f);
        } else {
            texts.push_back(c.text.text);
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"Next Scene", "# if nodes = 3", "# if AI = 1",
                                               "Left click to spawn more AI"}));
}

TEST_F(TestViewTest, AClickOnGroundSpawnsAtTheGroundsOwnPlace) {
    click(pixelOf({20.f, 0.1f, 50.f}));  // on the field, away from its middle
    std::vector<GameObject*> spawned = engine.findAllWithTag("Spawned");
    ASSERT_EQ(spawned.size(), 1u);
    // The hit was about 14 m from the field's middle, yet the object stands at the field's own
    // position and yaw.
    EXPECT_LT(glm::length(spawned[0]->transform().position() - Vec3(10.f, 0.f, 40.f)), 1e-4f);
    EXPECT_NEAR(spawned[0]->transform().eulerAngles().y, 30.f, 1e-3f);
    EXPECT_EQ(view->y, 2);
    click(pixelOf({-30.f, 0.1f, 40.f}));  // on the wall, which is no ground
    click({500.f, 2.f});                  // into the sky
    EXPECT_EQ(engine.findAllWithTag("Spawned").size(), 1u);
    EXPECT_EQ(view->y, 2);
}

TEST_F(TestViewTest, TheNextSceneButtonLoadsTheMenu) {
    // The point lies 60 px to the right of the view's left edge of 7, inside the button.
    click({7.f + 60.f, 15.f});
    engine.step(1.0 / 60.0);
    EXPECT_EQ(engine.sceneName(), "Menu");
}

}  // namespace

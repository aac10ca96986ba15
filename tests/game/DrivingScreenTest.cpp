// The driving screen as a player meets it: the first drive's screens one at a time,
// the tilt settings kept for every drive, the keys and gamepad buttons that press
// the screen's buttons, the tilt mode on a device without a sensor, the lights after
// a truck change, and a layout that fits small, large and phone-shaped screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/sky/LightMaster.h"
#include "game/sky/Lights.h"
#include "game/speed/SpeedLimitManager.h"
#include "game/widgets/HudLayout.h"
#include "game/widgets/TiltSensorNote.h"
#include "game/widgets/TiltSettings.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

using testing::DriveFixture;

// Fixture for the driving screen. Each helper takes a path below "HUD" and looks the object up
// anew at every call, so nothing found before a drive starts or a truck changes is kept from one
// check to the next. Tests change the screen through button clicks, keys, pointers and the console
// driver, step the engine so the change takes effect, then read texts, rectangles and the
// vehicle's input back.
struct DrivingScreenTest : DriveFixture {
    hw::InputSystem& input() { return hw::InputSystem::Of(*engine); }
    hw::EventSystem& ui() { return hw::EventSystem::Of(*engine); }
    // The lookup has to find switched-off objects too: shown() asks it for screens that are
    // expected to be hidden.
    hw::GameObject& hud(const std::string& path) {
        hw::GameObject* o = engine->find("HUD/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Reads the state in the hierarchy, so an object that is switched on below a hidden parent
    // counts as not shown.
    bool shown(const std::string& path) { return hud(path).activeInHierarchy(); }
    hw::Button& button(const std::string& path) { return *hud(path).getComponent<hw::Button>(); }
    hw::Text& text(const std::string& path) { return *hud(path).getComponent<hw::Text>(); }
    // Screen pixels, not canvas units, with y growing downwards; this is what lets the result be
    // compared with the screen size and with the projected truck.
    hw::UiRect rect(const std::string& path) {
        return hud(path).getComponent<hw::RectTransform>()->screenRect();
    }
    // Every text shown is at least 8 pixels high.
    void checkTexts(float scale) {
        std::vector<hw::Text*> texts;
        engine->find("HUD")->getComponentsInChildren<hw::Text>(texts);
        for (const hw::Text* text : texts) {
            // Hidden and empty texts draw nothing, so their size does not matter. For the others
            // the font size is in canvas units and the scale turns it into pixels: a size of 16
            // needs a scale of at least 0.5 to pass.
            if (!text->gameObject().activeInHierarchy() || text->text.empty()) continue;
            EXPECT_GE(text->fontSize * scale, 8.f) << text->gameObject().path();
        }
    }
    // A key tapped as the platform feeds it: down, a frame, up, a frame.
    void tap(const char* key) {
        input().keyDown(key);
        engine->stepFrames(1);
        input().keyUp(key);
        engine->stepFrames(1);
    }
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a
// spanning 0 to 10 and b spanning 10 to 20 in x, 10 < 10 fails. They must cross on both axes to
// count.
bool Overlap(const hw::UiRect& a, const hw::UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// The borders belong to the screen: a rectangle that ends exactly at its width or height still
// passes.
bool Inside(const hw::UiRect& r, const hw::Vec2& screen) {
    return r.min.x >= 0.f && r.min.y >= 0.f && r.max().x <= screen.x && r.max().y <= screen.y;
}

TEST_F(DrivingScreenTest, TheTiltSettingsShowTheirValuesAndHoldForEveryTruckAndDrive) {
    startDrive();
    ASSERT_TRUE(shown("SettingsScreen"));
    EXPECT_EQ(text("SettingsScreen/SensitivityValue").text, "2.5");
    EXPECT_EQ(text("SettingsScreen/DeadZoneValue").text, "0.05");
    button("SettingsScreen/SensitivityUp").Click();
    EXPECT_EQ(text("SettingsScreen/SensitivityValue").text, "3.0");
    // Repeated presses must end at exactly zero and never turn the dead zone negative.
    for (int i = 0; i < 3; ++i)
        button("SettingsScreen/DeadZoneDown").Click();
    EXPECT_EQ(text("SettingsScreen/DeadZoneValue").text, "0.00") << "no dead zone below none";
    EXPECT_FLOAT_EQ(player().tilt.sensitivity, 3.f);
    EXPECT_EQ(player().tilt.deadZone, 0.f);
    // The settings hold whole numbers: the sensitivity in tenths, so 3.0 is stored as 30, and the
    // dead zone in hundredths.
    EXPECT_EQ(settings().get(SettingKeys::TiltSensitivity), 30);
    EXPECT_EQ(settings().get(SettingKeys::TiltDeadZone), 0);
    // The labels follow the driver's own values, and one written over shows them again.
    player().tilt.sensitivity = 4.f;
    text("SettingsScreen/DeadZoneValue").text = "?";
    engine->stepFrames(1);
    EXPECT_EQ(text("SettingsScreen/SensitivityValue").text, "4.0");
    EXPECT_EQ(text("SettingsScreen/DeadZoneValue").text, "0.00");
    // Puts back the value the button press stored. The checks after the truck change and after the
    // restart expect this 3, not the 4 written straight into the driver.
    player().tilt.sensitivity = 3.f;
    engine->stepFrames(1);
    EXPECT_EQ(text("SettingsScreen/SensitivityValue").text, "3.0");

    gm().ChangeTruck();
    EXPECT_FLOAT_EQ(player().tilt.sensitivity, 3.f) << "a truck change keeps them";

    // The program is started again before the next drive, so the values have to outlast the run
    // they were set in.
    startProgram();
    startDrive();
    EXPECT_FLOAT_EQ(player().tilt.sensitivity, 3.f) << "and so does a new drive";
    EXPECT_EQ(player().tilt.deadZone, 0.f);
}

TEST_F(DrivingScreenTest, StoredTiltSettingsOutOfRangeAreReadAsTheNearestWithALogLine) {
    struct Case {
        int sensitivity, deadZone;
        float readSensitivity, readDeadZone;
        int warnings;
    };
    // The stored numbers are scaled and then held to 0.5 to 5 for the sensitivity and 0 to 0.3 for
    // the dead zone. 900 would be 90.0 and becomes 5; -4 would be -0.4 and becomes 0.5; 31 would
    // be 0.31 and becomes 0.3. Each value that had to be moved costs one warning, so the pair -4
    // and -1 gives two.
    for (const Case& c : {Case{35, 10, 3.5f, 0.1f, 0}, Case{900, 10, 5.f, 0.1f, 1},
                          Case{-4, -1, 0.5f, 0.f, 2}, Case{20, 31, 2.f, 0.3f, 1}}) {
        SCOPED_TRACE(c.sensitivity);
        settings().set(SettingKeys::TiltSensitivity, c.sensitivity);
        settings().set(SettingKeys::TiltDeadZone, c.deadZone);
        // Opened afresh for each case and just before the load, so the count holds this case's
        // warnings alone.
        hw::LogCapture log;
        const hw::TiltSteering tilt = TiltSettings::Load(settings());
        EXPECT_FLOAT_EQ(tilt.sensitivity, c.readSensitivity);
        EXPECT_FLOAT_EQ(tilt.deadZone, c.readDeadZone);
        EXPECT_EQ(log.count("out of range"), c.warnings);
    }
}

// Esc (or a gamepad's Start) pauses and resumes, M opens and closes the map, L steps
// the lights, H or a shoulder holds the horn; none of them reaches past a screen
// that stands in the way, such as the first drive's settings.
TEST_F(DrivingScreenTest, KeysAndGamepadButtonsDoWhatTheirButtonsDo) {
    startDrive();
    ASSERT_TRUE(shown("SettingsScreen"));
    tap("Escape");
    EXPECT_FALSE(shown("PauseScreen")) << "the settings cover the pause button";
    EXPECT_EQ(timeScale(), 0.f);
    // The two first-drive screens are closed in the order they appear. Time has to run again
    // before the table below, because its first step expects to pause a running drive.
    button("SettingsScreen/Ok").Click();
    button("TutorialScreen/Start").Click();
    ASSERT_EQ(timeScale(), 1.f);

    // What must hold after the press. The steps share one drive, so each starts from the state the
    // one before it left.
    struct Step {
        const char* name;
        std::function<void()> press;
        bool paused, mapOpen;
        int lightMode;
    };
    // Makes a press to be run later: down for one frame, then up for one frame, like tap() does
    // for keys. The name is kept as a bare pointer, which is fine for the string literals passed
    // here.
    auto pad = [this](const char* b) {
        return [this, b] {
            input().gamepadButton(b, true);
            engine->stepFrames(1);
            input().gamepadButton(b, false);
            engine->stepFrames(1);
        };
    };
    auto key = [this](const char* k) { return [this, k] { tap(k); }; };
    // The order matters. The light mode carries over from step to step: it goes to 1 with L, stays
    // 1 while the map swallows the second L, and reaches 2 with the gamepad's X. Escape is spelled
    // in two ways on purpose, as both spellings must work.
    const Step steps[] = {
        {"Esc pauses", key("Escape"), true, false, 0},
        {"Esc resumes", key("escape"), false, false, 0},
        {"Start pauses", pad("start"), true, false, 0},
        {"M does not open the map over the pause screen", key("M"), true, false, 0},
        {"Start resumes", pad("start"), false, false, 0},
        {"L steps the lights", key("L"), false, false, 1},
        {"M opens the map", key("M"), false, true, 1},
        {"L does not reach past the map", key("L"), false, true, 1},
        {"M closes it", key("M"), false, false, 1},
        {"X steps the lights", pad("x"), false, false, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.press();
        EXPECT_EQ(shown("PauseScreen"), s.paused);
        // The condition groups as (paused or map open), so either screen alone is expected to stop
        // time.
        EXPECT_EQ(timeScale(), s.paused || s.mapOpen ? 0.f : 1.f) << "the map stops the drive too";
        EXPECT_EQ(shown("MapScreen"), s.mapOpen);
        EXPECT_EQ(LightMaster::instance->active, s.lightMode);
    }

    // Gamepad buttons can also be fed as keys under a "pad:" name. The horn follows the hold and
    // not the tap, so the state is checked both before and after the release.
    for (const char* horn : {"H", "pad:leftshoulder", "pad:rightshoulder"}) {
        SCOPED_TRACE(horn);
        input().keyDown(horn);
        engine->stepFrames(2);
        EXPECT_TRUE(vc().input().horn) << "held";
        input().keyUp(horn);
        engine->stepFrames(2);
        EXPECT_FALSE(vc().input().horn);
    }
    // The same hold by touch: the pointer goes down and up at one place under one id, so the
    // release belongs to that press.
    hw::Vec2 at = rect("HornButton").center();
    ui().pointerDown(1, at);
    engine->stepFrames(2);
    EXPECT_TRUE(vc().input().horn) << "the horn button, held";
    ui().pointerUp(1, at);
    engine->stepFrames(2);
    EXPECT_FALSE(vc().input().horn);
}

TEST_F(DrivingScreenTest, TheTiltModeSaysWhenTheDeviceHasNoSensor) {
    engine->loadSceneNow("Menu");
    engine->stepFrames(2);
    // In the menu the label over the modes says it, clear of the buttons under them.
    hw::Text& controls = *engine->find("Menu/ControlsLabel")->getComponent<hw::Text>();
    // Nothing has set the sensor yet, so this check relies on the device starting without one.
    EXPECT_EQ(controls.text, std::string("CONTROLS - ") + TiltSensorNote::NoSensor);
    input().setAccelerometerPresent(true);
    engine->stepFrames(1);
    EXPECT_EQ(controls.text, "CONTROLS");
    // Taken away again because the first check on each screen below expects the note to be there.
    input().setAccelerometerPresent(false);

    startDrive();
    for (const char* screen : {"SettingsScreen", "PauseScreen"}) {
        SCOPED_TRACE(screen);
        // Switched on directly, as only the note on the screen is of interest here and not the way
        // the screen is opened.
        hud(screen).setActive(true);
        engine->stepFrames(1);
        EXPECT_EQ(text(std::string(screen) + "/Mode TILT/Note").text, TiltSensorNote::NoSensor);
        input().setAccelerometerPresent(true);
        engine->stepFrames(1);
        EXPECT_EQ(text(std::string(screen) + "/Mode TILT/Note").text, "");
        input().setAccelerometerPresent(false);
    }
}

TEST_F(DrivingScreenTest, ATruckChangedInTheDriveTakesTheLightModeTheButtonShows) {
    // Without this call startDrive() opens on the settings screen with time stopped, as the key
    // test above shows.
    driven();
    startDrive();
    LightMaster& lm = *LightMaster::instance;
    // Two steps lead from mode 0 to mode 2. A mode other than the starting one is needed: a new
    // truck that simply came with its first light on would otherwise pass.
    lm.ChangeLight();
    lm.ChangeLight();
    ASSERT_EQ(lm.active, 2);
    for (int truck : {1, 2}) {
        SCOPED_TRACE(truck);
        dc().lastTruck = truck;
        gm().ChangeTruck();
        engine->stepFrames(1);
        // Read from the player's car after the change, so these are the lights of the truck now
        // being driven.
        const std::vector<hw::Handle<hw::GameObject>>& lights =
            gm().playerCar->getComponent<Lights>()->lights;
        ASSERT_EQ(lights.size(), 3u);
        // Exactly one of three may be on, and the truck's light and the button's image must agree
        // on which: index 2 in both.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lights[i]->activeSelf(), i == 2) << "light " << i;
            EXPECT_EQ(lm.images[i]->activeSelf(), i == 2) << "image " << i;
        }
    }
    // Mode 2 is the last, so the next step wraps round to 0. It must act on the new truck's
    // lights.
    lm.ChangeLight();
    EXPECT_FALSE(gm().playerCar->getComponent<Lights>()->lights[2]->activeSelf());
    EXPECT_TRUE(gm().playerCar->getComponent<Lights>()->lights[0]->activeSelf());
}

TEST_F(DrivingScreenTest, TheSpeedingBarShowsOnlyWhileSpeedingCounts) {
    driven();
    startDrive();
    gm().ApplySpeedLimit(true);
    engine->stepFrames(5);
    EXPECT_FALSE(shown("SpeedLimit/BarBack")) << "standing still";
    hw::ConsoleDriver::Of(*engine, "Player").hold({0.f, 1.f, 0.f});
    bool counted = false;
    // At most 1200 frames, ending at the first one on which speeding counts. Bar and speed are
    // compared after every frame, so a bar that comes too early fails as well; a speed exactly at
    // the limit already counts.
    for (int i = 0; i < 60 * 20 && !counted; ++i) {
        engine->stepFrames(1);
        const bool counting = vc().speed() >= SpeedLimitManager::Limit;
        EXPECT_EQ(shown("SpeedLimit/BarBack"), counting) << "at " << vc().speed();
        counted = counting;
    }
    // Fails the test if the truck never got to the limit, since the loop alone would then have
    // checked only the hidden bar.
    ASSERT_TRUE(counted);
    EXPECT_EQ(text("SpeedLimit/BarBack/Text").text, "SLOW DOWN");
}

// Every control and read-out of the driving screen is on the screen and clear of the
// others, the dashboard and speedometer clear of the truck, every text at least 8
// pixels high, and the pause screen's buttons clear of each other and of the cash and
// fuel, on small and large screens of every usual shape.
// The speedometer reads the road speed: nothing while a truck just placed settles on
// its springs; "R" beside it while the brake reverses; the dashboard's needle turns
// with the speed, from its rest at a standstill.
TEST_F(DrivingScreenTest, TheSpeedometerReadsTheRoadShowsReverseAndTurnsTheNeedle) {
    driven();
    startDrive(3);
    auto needle = [this] { return hud("Cabin/Needle").transform().localEulerAngles().z; };
    // Checked on every frame, because a brief flicker while the springs settle would be missed by
    // a single look at the end.
    for (int frame = 0; frame < 90; ++frame) {
        engine->stepFrames(1);
        ASSERT_EQ(text("Speed").text, "0") << "frame " << frame;
        ASSERT_FALSE(shown("Reverse"));
    }
    EXPECT_NEAR(needle(), hud::NeedleAtRest, 0.5f);

    auto& console = hw::ConsoleDriver::Of(*engine, "Player");
    // The hold takes steering, throttle and brake in that order. The truck is standing, so the
    // held brake drives it backwards.
    console.hold({0.f, 0.f, 1.f});
    engine->stepFrames(90);
    EXPECT_TRUE(shown("Reverse"));
    EXPECT_LT(vc().forwardSpeed(), -5.f);
    // The read-out is rounded to the nearest whole number and not cut off: 7.6 reads as 8. It
    // carries no minus sign in reverse.
    EXPECT_EQ(text("Speed").text, std::to_string(static_cast<int>(std::lround(vc().roadSpeed()))));
    const float backwards = needle();
    EXPECT_GT(backwards, hud::NeedleAtRest + 10.f);

    console.hold({0.f, 1.f, 0.f});
    engine->stepFrames(300);
    EXPECT_FALSE(shown("Reverse"));
    EXPECT_GT(vc().forwardSpeed(), 30.f);
    // The needle's turn is proportional to the road speed: half the top speed turns it half the
    // sweep away from its rest.
    EXPECT_NEAR(needle(), hud::NeedleAtRest + hud::NeedleSweep * vc().roadSpeed() / vc().topSpeed,
                1.f);
    EXPECT_GT(needle(), backwards);
}

TEST_F(DrivingScreenTest, TheLayoutFitsEveryScreenShape) {
    driven();
    // The shapes run from 5:4 through 4:3, 5:3 and 16:9 to long phones. 1170x540 and 2340x1080
    // share one shape at two sizes, which tests the scaling apart from the shape.
    const hw::Vec2 screens[] = {{1280, 720}, {320, 240}, {1170, 540},  {2340, 1080},
                                {1024, 768}, {800, 480}, {1280, 1024}, {2560, 1440}};
    // SteeringWheel has to stay ahead of Arrows in this list: the exemption in the pair loop looks
    // for them in that order only. Controls hidden at the moment, such as Reverse, are measured
    // too, as they may appear later in the drive.
    const char* controls[] = {"Cash",          "FuelBarBack", "HealthBarBack",
                              "SpeedLimit",    "PauseButton", "MapButton",
                              "HornButton",    "LightButton", "LightReset",
                              "SteeringWheel", "Gas",         "Brake",
                              "Cabin",         "Speed",       "SpeedUnit",
                              "Reverse",       "Arrows",      "DestinationPanel",
                              "CityName"};
    for (const hw::Vec2& screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        // Set before the drive starts, so that the screen and the camera are laid out for this
        // size.
        ui().setScreenSize(screen);
        startDrive();
        engine->stepFrames(60);  // the camera settles behind the truck
        gm().ApplySpeedLimit(true);
        engine->stepFrames(1);
        // The truck stands still, so the bar would be hidden. It is switched on by hand after the
        // last frame of this round, because another step could hide it again; everything below is
        // measured without stepping.
        hud("SpeedLimit/BarBack").setActive(true);
        const float scale = engine->find("HUD")->getComponent<hw::Canvas>()->scaleFactor();

        // The inner loop starts at i + 1, so each pair is compared once: 19 controls make 171
        // pairs per screen.
        for (size_t i = 0; i < std::size(controls); ++i) {
            EXPECT_TRUE(Inside(rect(controls[i]), screen)) << controls[i];
            for (size_t k = i + 1; k < std::size(controls); ++k) {
                // The wheel and the arrows take turns in one place.
                if (std::string(controls[i]) == "SteeringWheel" &&
                    std::string(controls[k]) == "Arrows")
                    continue;
                EXPECT_FALSE(Overlap(rect(controls[i]), rect(controls[k])))
                    << controls[i] << " and " << controls[k];
            }
        }

        // The truck's box as the camera sees it: its collider's outline, down to the
        // underside of its drawn chassis.
        const hw::GameObject* camera = engine->findWithTag("MainCamera");
        const hw::Transform& eye = camera->transform();
        const float fov = camera->getComponent<hw::Camera>()->fieldOfView;
        // Half the height of the view at distance 1 from the camera; a field of view of 60 degrees
        // gives about 0.577.
        const float t = std::tan(glm::radians(fov) * 0.5f);
        const hw::GameObject& body = *gm().playerCar->findChild("Body");
        const auto& box = *body.getComponent<hw::BoxCollider>();
        const hw::GameObject& chassis = *body.findChild("Chassis");
        hw::Vec3 lo3 = box.center() - 0.5f * box.size();
        // Lowers only the bottom of the box. With the collider's underside at 0.5 and a chassis
        // 0.4 high centred at 0.4, the box would reach down to 0.2.
        lo3.y = std::min(lo3.y, chassis.transform().localPosition().y -
                                    0.5f * chassis.getComponent<hw::MeshRenderer>()->size.y);
        const hw::Vec3 hi3 = box.center() + 0.5f * box.size();
        // Starts inside out, so the first corner replaces both ends.
        hw::Vec2 lo(1e9f), hi(-1e9f);
        // The three bits of c choose the low or high end in x, y and z: c = 5 is high x, low y,
        // high z.
        for (int c = 0; c < 8; ++c) {
            const hw::Vec3 corner{c & 1 ? hi3.x : lo3.x, c & 2 ? hi3.y : lo3.y,
                                  c & 4 ? hi3.z : lo3.z};
            // From the body's space to the world and on to the camera's, where z is the distance
            // ahead. The division below needs each corner to be in front of the camera.
            const hw::Vec3 p = eye.inverseTransformPoint(body.transform().transformPoint(corner));
            // Dividing by the distance gives -1 to 1 across the view; x is also divided by the
            // screen's width over its height, as the field of view is the vertical one.
            const hw::Vec2 ndc{p.x / (p.z * t * screen.x / screen.y), p.y / (p.z * t)};
            // From -1..1 to pixels, with y turned over: the top of the view, 1, becomes pixel 0.
            const hw::Vec2 px{(ndc.x + 1.f) * 0.5f * screen.x, (1.f - ndc.y) * 0.5f * screen.y};
            lo = glm::min(lo, px);
            hi = glm::max(hi, px);
        }
        // The rectangle is made of a corner and a size, not of two corners.
        const hw::UiRect truck{lo, hi - lo};
        for (const char* dash : {"Cabin", "Speed", "SpeedUnit"})
            EXPECT_FALSE(Overlap(rect(dash), truck)) << dash << " covers the truck";
        checkTexts(scale);

        // The full-screen panels: their parts clear of each other, and the pause
        // screen's clear of the cash and fuel it would hide.
        const std::pair<const char*, std::vector<const char*>> panels[] = {
            {"PauseScreen",
             {"Title", "Resume", "Save", "Restart", "Menu", "Video", "Garage", "Advert",
              "Mode WHEEL", "Mode ARROWS", "Mode TILT", "Mode TILT/Note", "Settings"}},
            {"SettingsScreen",
             {"Title", "Steering", "Mode WHEEL", "Mode ARROWS", "Mode TILT", "Mode TILT/Note",
              "SensitivityLabel", "SensitivityDown", "SensitivityValue", "SensitivityUp",
              "DeadZoneLabel", "DeadZoneDown", "DeadZoneValue", "DeadZoneUp", "Ok"}},
            {"SettingsPanel",
             {"Title", "Steering", "Mode WHEEL", "Mode ARROWS", "Mode TILT", "Mode TILT/Note",
              "SensitivityLabel", "SensitivityDown", "SensitivityValue", "SensitivityUp",
              "DeadZoneLabel", "DeadZoneDown", "DeadZoneValue", "DeadZoneUp", "Back"}},
            {"TutorialScreen", {"Title", "Jobs", "Keys", "MoreKeys", "Steer", "Pedals", "Start"}},
        };
        // Panels are shown one at a time and hidden again, so the text check at the end of each
        // round sees only the panel under test over the driving screen.
        for (const auto& [panel, parts] : panels) {
            SCOPED_TRACE(panel);
            hud(panel).setActive(true);
            std::vector<hw::UiRect> rects;
            for (const char* part : parts) {
                const std::string path = std::string(panel) + "/" + part;
                const hw::UiRect r = rect(path);
                EXPECT_TRUE(Inside(r, screen)) << part;
                // Compares the part with those before it. rects[k] belongs to parts[k], so every
                // part must be added, and that has to happen before the skip below.
                for (size_t k = 0; k < rects.size(); ++k) {
                    EXPECT_FALSE(Overlap(r, rects[k])) << part << " and " << parts[k];
                }
                rects.push_back(r);
                // Only the pause screen's buttons must keep clear of the read-outs; its title and
                // note, and the other panels, are let through.
                if (std::string(panel) != "PauseScreen" || !hud(path).getComponent<hw::Button>())
                    continue;
                for (const char* readout : {"Cash", "FuelBarBack", "HealthBarBack"}) {
                    EXPECT_FALSE(Overlap(r, rect(readout))) << part << " covers " << readout;
                }
            }
            checkTexts(scale);
            hud(panel).setActive(false);
        }
    }
}

}  // namespace
}  // namespace haulway

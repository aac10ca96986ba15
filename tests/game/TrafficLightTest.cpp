#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/LightSource.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/Waypoint.h"
#include "tests/support/ExposedFields.h"

using namespace hw;
using haulway::TrafficLight;
using haulway::Waypoint;

namespace {

// Frames of 0.25 s keep every sum exact, so switches land on whole seconds.
constexpr double kFrame = 0.25;

class TrafficLightTest : public ::testing::Test {
  protected:
    Engine engine;
    TrafficLight* light = nullptr;
    Waypoint* waypoint = nullptr;

    // A light and a waypoint bound to it, created together at time 0 as a scene does.
    void build(bool withLightSource = true) {
        engine.beginBatch();
        GameObject& l = engine.createObject("light");
        if (withLightSource) l.addComponent<LightSource>();
        light = &l.addComponent<TrafficLight>();
        light->Timer = 99.f;  // a scene value, overwritten at creation
        GameObject& w = engine.createObject("node");
        w.setTag("Node");
        w.addComponent<BoxCollider>();
        waypoint = &w.addComponent<Waypoint>();
        waypoint->possibleNodes.resize(4);
        waypoint->trafficNode = true;
        waypoint->trafficLight = &l;
        // Timer is set to 99 inside the batch and reads 7 after build, so start-up happens here;
        // whatever start-up reads has to be assigned before this call.
        engine.endBatch();
    }
    void runUntil(double seconds) {
        // A target that is already reached adds no frame, so a test must ask for rising times.
        while (engine.time().time < seconds - 1e-9)
            engine.step(kFrame);
    }
    Vec3 colour() const { return light->gameObject().getComponent<LightSource>()->colour; }
};

TEST_F(TrafficLightTest, SevenSecondsRedThenTenSecondPhases) {
    build();
    EXPECT_EQ(light->Timer, 7.f);
    EXPECT_EQ(colour(), Vec3(1, 0, 0));
    struct Reading {
        double at;
        bool red;
    };
    // The readings sit on both sides of each switch: 7 s of red, then 10 s each of green and red,
    // giving switches at 7, 17 and 27 s.
    for (Reading r : {Reading{0.25, true},
                      {6.75, true},
                      {7.0, false},
                      {16.75, false},
                      {17.0, true},
                      {26.75, true},
                      {27.0, false}}) {
        runUntil(r.at);
        EXPECT_EQ(light->redLight, r.red) << "at " << r.at << " s";
        EXPECT_EQ(colour(), r.red ? Vec3(1, 0, 0) : Vec3(0, 1, 0)) << "at " << r.at << " s";
    }
}

// The waypoint reads each switch in the frame it happens, whenever it was created;
// its lamp shows the same from the first frame.
TEST_F(TrafficLightTest, WaypointsReadTheLightInTheFrameItSwitches) {
    build();
    EXPECT_FALSE(waypoint->IsInvoking("TrafficLightCheck")) << "no poll";
    Waypoint* later = nullptr;
    struct Reading {
        double at;
        bool red;
    };
    for (Reading r : {Reading{0.0, true},
                      {0.25, true},
                      {6.75, true},
                      {7.0, false},
                      {9.5, false},
                      {16.75, false},
                      {17.0, true},
                      {26.75, true},
                      {27.0, false}}) {
        runUntil(r.at);
        if (r.at == 9.5) {
            // A second waypoint of the same light, created in the middle of a phase.
            engine.beginBatch();
            GameObject& w = engine.createObject("later");
            later = &w.addComponent<Waypoint>();
            later->manual = true;
            later->trafficNode = true;
            later->trafficLight = &light->gameObject();
            engine.endBatch();
        }
        EXPECT_EQ(light->redLight, r.red) << "at " << r.at << " s";
        EXPECT_EQ(waypoint->redLight, r.red) << "at " << r.at << " s";
        EXPECT_EQ(colour(), r.red ? Vec3(1, 0, 0) : Vec3(0, 1, 0)) << "at " << r.at << " s";
        if (later) {
            EXPECT_EQ(later->redLight, r.red) << "the later one, at " << r.at << " s";
        }
    }
}

// A state written from outside shows on the lamp and reaches the waypoint in that
// frame; a waypoint bound to another light since follows only the new one.
TEST_F(TrafficLightTest, AStateSetFromOutsideAndARebindingAreFollowed) {
    build();
    runUntil(1.0);
    light->redLight = false;
    engine.step(kFrame);
    EXPECT_EQ(colour(), Vec3(0, 1, 0));
    EXPECT_FALSE(waypoint->redLight);

    engine.beginBatch();
    GameObject& other = engine.createObject("other");
    other.addComponent<LightSource>();
    auto& second = other.addComponent<TrafficLight>();
    engine.endBatch();
    waypoint->trafficLight = &other;
    waypoint->TrafficLightCheck();
    EXPECT_TRUE(waypoint->redLight) << "the new light starts red";
    light->changeColour();  // the old one turns red...
    second.changeColour();  // ...and the new one green, in the same frame
    light->changeColour();
    EXPECT_FALSE(waypoint->redLight);
    EXPECT_EQ(waypoint->light(), &second);
}

TEST_F(TrafficLightTest, OvershootOfALongFrameIsDropped) {
    build();
    engine.time().maximumDeltaTime = 1.f;  // let a 0.5 s frame through unclamped
    runUntil(1.0);
    light->Timer = 0.2f;
    engine.step(0.5);  // 0.3 s past zero
    EXPECT_FALSE(light->redLight);
    EXPECT_EQ(light->Timer, 10.f);
    double switchedAt = engine.time().time;
    // Carrying the 0.3 s over would leave a phase of 9.7 s, and the light would already have
    // switched by this reading at 9.75 s.
    runUntil(switchedAt + 9.75);
    EXPECT_FALSE(light->redLight) << "the next phase must not be shortened by the overshoot";
    runUntil(switchedAt + 10.0);
    EXPECT_TRUE(light->redLight);
}

// A light the scene starts at green shows green and holds no car until it turns red.
TEST_F(TrafficLightTest, ALightStartingGreenShowsGreenUntilItsFirstSwitch) {
    engine.beginBatch();
    GameObject& l = engine.createObject("light");
    l.addComponent<LightSource>();
    light = &l.addComponent<TrafficLight>();
    light->redLight = false;
    GameObject& w = engine.createObject("node");
    waypoint = &w.addComponent<Waypoint>();
    waypoint->manual = true;
    waypoint->trafficNode = true;
    waypoint->trafficLight = &l;
    engine.endBatch();
    EXPECT_EQ(colour(), Vec3(0, 1, 0));
    EXPECT_FALSE(waypoint->redLight);
    EXPECT_FALSE(waypoint->holdsTraffic(6.5f));
    EXPECT_TRUE(waypoint->holdsTraffic(7.5f)) << "it turns red within 7.5 s";
    runUntil(7.0);
    EXPECT_TRUE(light->redLight);
    EXPECT_TRUE(waypoint->redLight);
    EXPECT_EQ(colour(), Vec3(1, 0, 0));
    EXPECT_EQ(light->Timer, 10.f);
}

TEST_F(TrafficLightTest, MissingPiecesAreSurvived) {
    // The capture has to exist before build, because the message is logged while the scene is
    // being created.
    LogCapture log;
    build(false);
    EXPECT_TRUE(log.contains("has no light source"));
    runUntil(7.0);
    EXPECT_FALSE(light->redLight);  // switches without anything to show it on

    // A waypoint whose light is gone, or names an object without a light, keeps its value.
    waypoint->redLight = true;
    // The component goes with its object, so light must not be read after this line.
    engine.destroyImmediate(light->gameObject());
    // The run to 12 s takes in the check at 11 s, and the later run to 17 s the one at 16 s, so
    // each case meets one check.
    runUntil(12.0);
    EXPECT_TRUE(waypoint->redLight);
    GameObject& post = engine.createObject("post");
    waypoint->trafficLight = &post;
    waypoint->redLight = false;
    runUntil(17.0);
    EXPECT_FALSE(waypoint->redLight);
}

TEST_F(TrafficLightTest, ExposesEachFieldByNameAndChangeColour) {
    build();
    auto read = [](const auto& member) { return [&member] { return ToExposedJson(member); }; };
    haulway::testing::ExpectSetByNameReadsBack(
        TrafficLight::Exposed(), light,
        {{"color0", Json::parse("[0.25, 0.5, 0.75, 1.0]"), read(light->color0)},
         {"color1", Json::parse("[0.0, 0.0, 1.0, 0.5]"), read(light->color1)},
         {"Timer", 2.5, read(light->Timer)},
         {"coolDown", 6.25, read(light->coolDown)},
         {"redLight", false, read(light->redLight)}});
    light->redLight = true;
    TrafficLight::Exposed().call(light, "changeColour", {});
    EXPECT_FALSE(light->redLight);
    EXPECT_EQ(colour(), Vec3(0, 0, 1)) << "green is color1, as set above";
}

}  // namespace

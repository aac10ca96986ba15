// A crossing of four streets with a light on each way in, as a city has: cars come down
// every street and take any way on. For every phase of the lights no car passes a lamp
// that shows red, and none stands at one that shows green, with its way clear, for
// longer than its start-up.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/LightSource.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficLight.h"
#include "tests/game/TrafficTestKit.h"

using namespace hw;
using haulway::AI;
using haulway::TrafficLight;
using haulway::Waypoint;

namespace {

constexpr float Reach = 70.f;    // from the centre to a street's end
constexpr float Inner = 8.f;     // from the centre to the stop line's waypoint
constexpr float Spacing = 7.f;   // between the waypoints of a lane
constexpr float LaneSide = 2.f;  // from the street's middle to a lane's
// A car stands at most this long at a green lamp with its way clear.
constexpr float StartUp = AI::ResumeDelay + 0.25f;

Vec3 Along(int arm) {
    const float a = glm::radians(90.f * static_cast<float>(arm));
    return {std::sin(a), 0.f, std::cos(a)};
}
Vec3 RightOf(const Vec3& d) {
    return {d.z, 0.f, -d.x};
}

struct Arm {
    std::vector<GameObject*> in, out;  // in: from the street's end to the stop line
    TrafficLight* light = nullptr;
    Vec3 lamp{0.f}, way{0.f};  // the lamp, and the way cars come in
};

struct TrafficCrossingTest : ::testing::Test, haulway::testing::TrafficScene {
    std::array<Arm, 4> arms;
    std::vector<AI*> cars;

    GameObject& laneNode(const std::string& name, const Vec3& at, const Vec3& heading) {
        GameObject& o = node(name, at);
        o.transform().setRotation(math::LookRotation(heading));
        return o;
    }

    // North and south start red, east and west green, as the city's lights do.
    void build() {
        engine.beginBatch();
        for (int a = 0; a < 4; ++a) {
            Arm& arm = arms[static_cast<size_t>(a)];
            const Vec3 d = Along(a), r = RightOf(d);
            arm.way = -d;
            for (float t = Reach; t >= Inner - 1e-3f; t -= Spacing)
                arm.in.push_back(&laneNode("in" + std::to_string(a), t * d - LaneSide * r, -d));
            for (float t = Inner; t <= Reach + 1e-3f; t += Spacing)
                arm.out.push_back(&laneNode("out" + std::to_string(a), t * d + LaneSide * r, d));
            for (size_t i = 0; i + 1 < arm.in.size(); ++i)
                waypoint(*arm.in[i]).possibleNodes = {arm.in[i + 1]};
            for (size_t i = 0; i + 1 < arm.out.size(); ++i)
                waypoint(*arm.out[i]).possibleNodes = {arm.out[i + 1]};
            arm.lamp = (Inner + 6.f) * d - (LaneSide + 6.f) * r;
            GameObject& post = engine.createObject("light" + std::to_string(a));
            post.transform().setPosition(arm.lamp);
            post.addComponent<LightSource>();
            arm.light = &post.addComponent<TrafficLight>();
            arm.light->redLight = a % 2 == 0;
            Waypoint& stop = waypoint(*arm.in.back());
            stop.trafficNode = true;
            stop.trafficLight = &post;
        }
        for (int a = 0; a < 4; ++a)
            waypoint(*arms[static_cast<size_t>(a)].in.back()).possibleNodes = {
                arms[static_cast<size_t>((a + 2) % 4)].out.front(),
                arms[static_cast<size_t>((a + 3) % 4)].out.front(),
                arms[static_cast<size_t>((a + 1) % 4)].out.front()};
        engine.endBatch();
    }

    bool showsRed(const Arm& arm) const {
        const Vec3 c = arm.light->gameObject().getComponent<LightSource>()->colour;
        return c == Vec3(arm.light->color0);
    }

    // A car at the street's end whenever the last one there has moved on.
    void feed() {
        for (Arm& arm : arms) {
            const Vec3 at = arm.in.front()->transform().position();
            bool clear = true;
            for (const AI* c : cars)
                if (c->gameObject().activeSelf() &&
                    glm::length(c->transform().position() - at) < 14.f)
                    clear = false;
            if (!clear) continue;
            AI& ai = car("car" + std::to_string(cars.size()), at,
                         8.f + static_cast<float>(cars.size() % 4), arm.in[1]);
            ai.gameObject().transform().setRotation(math::LookRotation(arm.way));
            ai.dontBackTrack = true;  // ends at the last waypoint of its way out
            ai.preNode = arm.in.front();
            cars.push_back(&ai);
        }
    }

    // Nothing of the traffic within the look-ahead in front of the car.
    bool clearAhead(const AI& self) const {
        const Vec3 p = self.transform().position();
        const Vec3 way = self.transform().forward();
        for (const AI* c : cars) {
            if (c == &self || !c->gameObject().activeSelf()) continue;
            const Vec3 d = c->transform().position() - p;
            const float ahead = glm::dot(d, way);
            if (ahead > 0.f && ahead < AI::LookAhead + 3.f && glm::length(d - ahead * way) < 4.f)
                return false;
        }
        return true;
    }
};

// Phases of the lights: 0 is the first 7 s, then one every 10 s.
int PhaseAt(double t) {
    return t < 7.0 ? 0 : 1 + static_cast<int>((t - 7.0) / 10.0);
}

TEST_F(TrafficCrossingTest, EveryPhaseHasNoPassAtRedAndNoWaitAtGreen) {
    build();
    constexpr int Phases = 7;  // 67 s
    struct Tally {
        int passesAtGreen = 0, passesAtRed = 0, waitsAtGreen = 0;
    };
    std::map<std::pair<int, int>, Tally> table;  // (phase, arm)
    std::map<const AI*, std::array<float, 4>> before;
    std::map<const AI*, Vec3> last;
    std::map<const AI*, double> standing;
    while (PhaseAt(engine.time().time) < Phases) {
        feed();
        step();
        const double t = engine.time().time;
        const int phase = PhaseAt(t);
        for (const AI* c : cars) {
            if (!c->gameObject().activeSelf()) continue;
            const Vec3 p = c->transform().position();
            auto& sides = before.try_emplace(c, std::array<float, 4>{1, 1, 1, 1}).first->second;
            bool waiting = false;
            for (int a = 0; a < 4; ++a) {
                const Arm& arm = arms[static_cast<size_t>(a)];
                const Vec3 stop = arm.in.back()->transform().position();
                const float s = glm::dot(p - arm.lamp, arm.way);
                const float lateral = glm::dot(p - stop, RightOf(arm.way));
                float& was = sides[static_cast<size_t>(a)];
                const bool onLane = std::abs(lateral) < 3.f && s > -30.f && s < 10.f;
                const bool red = showsRed(arm);
                Tally& row = table[{phase, a}];
                if (onLane && was < 0.f && s >= 0.f) (red ? row.passesAtRed : row.passesAtGreen)++;
                was = onLane ? s : 1.f;
                const bool still = last.count(c) && glm::length(p - last[c]) < 1e-4f;
                if (onLane && !red && s < 0.f && s > -14.f && still && clearAhead(*c)) {
                    waiting = true;
                    if (!standing.count(c)) standing[c] = t;
                    if (t - standing[c] > StartUp) {
                        row.waitsAtGreen++;
                        standing[c] = 1e9;  // once per wait
                    }
                }
            }
            if (!waiting) standing.erase(c);
            last[c] = p;
        }
    }
    int flowed = 0;
    for (int phase = 0; phase < Phases; ++phase) {
        std::printf("phase %d:", phase);
        for (int a = 0; a < 4; ++a) {
            const Tally& row = table[{phase, a}];
            std::printf("  arm %d %d at green, %d at red, %d waits", a, row.passesAtGreen,
                        row.passesAtRed, row.waitsAtGreen);
            EXPECT_EQ(row.passesAtRed, 0) << "phase " << phase << ", arm " << a;
            EXPECT_EQ(row.waitsAtGreen, 0) << "phase " << phase << ", arm " << a;
            flowed += row.passesAtGreen;
            // From the second phase on, the arms green in a phase let cars through.
            const bool green = (a % 2 == 0) == (phase % 2 == 1);
            if (phase >= 1) {
                EXPECT_EQ(row.passesAtGreen > 0, green) << phase << ", " << a;
            }
        }
        std::printf("\n");
    }
    EXPECT_GT(flowed, 20);
}

// A car that comes to the stop line just before its light turns red stops there; one
// that went on at green but is held up before the line stops when the light turns red.
TEST_F(TrafficCrossingTest, ACarHeldUpOnTheWayOrArrivingAsTheLightTurnsStops) {
    struct Case {
        const char* what;
        float secondsLeft;     // of green when the car reaches the stop waypoint's range
        bool blockedOnTheWay;  // the truck stands in its way until after the switch
    };
    for (Case c :
         {Case{"arrives as the light turns", 0.4f, false}, Case{"held up on the way", 5.f, true},
          Case{"arrives in good time", 5.f, false}}) {
        SCOPED_TRACE(c.what);
        TrafficScene scene;
        GameObject& beyond = scene.node("beyond", {0, 0, 80});
        GameObject& stop = scene.node("stop", {0, 0, 30}, {&beyond});
        GameObject& post = scene.engine.createObject("light");
        post.transform().setPosition({-4, 0, 24});
        post.addComponent<LightSource>();
        auto& light = post.addComponent<TrafficLight>();
        light.redLight = false;
        Waypoint& w = scene.waypoint(stop);
        w.trafficNode = true;
        w.trafficLight = &post;
        w.TrafficLightCheck();
        // 8 m from the stop waypoint the car arrives: it is put there as the light has
        // `secondsLeft` of green.
        AI& ai = scene.car("car", {0, 0, 22.1f}, 10.f, &stop);
        light.Timer = c.secondsLeft;
        GameObject* truck = nullptr;
        if (c.blockedOnTheWay) truck = &scene.truckAhead({0, 0, 22.1f}, 4.f);
        scene.step();
        bool passedAtRed = false;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            const float z = ai.transform().position().z;
            scene.step();
            if (truck && light.redLight) {
                scene.engine.destroyImmediate(*truck);  // the way is clear, the light red
                truck = nullptr;
            }
            if (light.redLight && z < 24.f && ai.transform().position().z >= 24.f)
                passedAtRed = true;
        }
        EXPECT_FALSE(passedAtRed);
        EXPECT_GT(ai.transform().position().z, 24.f) << "it went on at green";
    }
}

}  // namespace

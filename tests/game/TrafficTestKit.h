#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "game/drive/GameMaster.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficFilter.h"
#include "game/traffic/Waypoint.h"

namespace haulway::testing {

// Small traffic scenes: waypoints with hand-made lists, cars shaped as the
// content makes them, and a stand-in for the player's truck.
struct TrafficScene {
    static constexpr double Frame = 1.0 / 60.0;
    hw::Engine engine;

    TrafficScene() { engine.random().seed(7); }

    hw::GameObject& node(const std::string& name, const hw::Vec3& at,
                         std::vector<hw::GameObject*> next = {}) {
        hw::GameObject& o = engine.createObject(name);
        o.setTag("Node");
        o.transform().setPosition(at);
        auto& marker = o.addComponent<hw::BoxCollider>();
        marker.setSize(hw::Vec3(0.5f));
        marker.setFilter(hw::CollisionFilter::Marker());
        auto& w = o.addComponent<Waypoint>();
        w.manual = true;
        for (hw::GameObject* n : next)
            w.possibleNodes.emplace_back(n);
        return o;
    }
    static Waypoint& waypoint(hw::GameObject& o) { return *o.getComponent<Waypoint>(); }

    // A car 4 m long and 2 m high standing on y = 0, facing +z unless turned.
    AI& car(const std::string& name, const hw::Vec3& at, float citySpeed = 10.f,
            hw::GameObject* heading = nullptr, float yaw = 0.f) {
        engine.beginBatch();
        hw::GameObject& o = engine.createObject(name);
        o.setTag("TrafficCar");
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0.f, yaw, 0.f});
        auto& box = o.addComponent<hw::BoxCollider>();
        box.setSize({1.8f, 2.f, 4.f});
        box.setCenter({0.f, 1.f, 0.f});
        box.setFilter(TrafficFilter::Car());
        o.addComponent<hw::Rigidbody>().setKinematic(true);
        o.addComponent<hw::MeshRenderer>();
        AI& ai = o.addComponent<AI>();
        ai.citySpeed = citySpeed;
        ai.highWaySpeed = 2.f * citySpeed;
        ai.doesAnimations = false;
        ai.curNode = heading;
        engine.endBatch();
        return ai;
    }

    // A box tagged "Player" (or "Trailer") whose near face is `gap` metres ahead of `from`
    // along +z.
    hw::GameObject& truckAhead(const hw::Vec3& from, float gap, const char* tag = "Player") {
        hw::GameObject& o = engine.createObject(tag);
        o.setTag(tag);
        o.transform().setPosition(from + hw::Vec3(0.f, 0.f, gap + 3.f));
        auto& box = o.addComponent<hw::BoxCollider>();
        box.setSize({2.5f, 3.f, 6.f});
        box.setCenter({0.f, 1.5f, 0.f});
        box.setFilter(TrafficFilter::Player());  // as the truck's models are
        return o;
    }

    // A game master that only says the drive is set up, with `truck` as the player's truck.
    GameMaster& driveWith(hw::GameObject& truck) {
        auto& gm = engine.createObject("GameMaster").addComponent<GameMaster>();
        gm.setEnabled(false);
        gm.playerCar = &truck;
        gm.init = true;
        return gm;
    }

    void step(int frames = 1) { engine.stepFrames(frames, Frame); }
    void runFor(double seconds) {
        const double until = engine.time().time + seconds;
        while (engine.time().time < until - 1e-9)
            engine.step(Frame);
    }
};

}  // namespace haulway::testing

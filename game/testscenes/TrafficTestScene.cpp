/*
 * Builds a small closed traffic world: fields, a rectangular ring road, three loops of waypoints,
 * a light, cars, walkers, a parked truck and a camera with its test panels. Ring makes the points
 * of a loop and Lane turns them into linked waypoints; the light, the cars and the first walkers
 * are then attached to or placed on those nodes, so the lanes have to be built before them.
 * WalkerTemplate supplies both the first walkers and what CameraGUI spawns on a click.
 */
#include "game/testscenes/TrafficTestScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshFactory.h"
#include "engine/scene/MeshRenderer.h"
#include "game/testscenes/CameraGUI.h"
#include "game/testscenes/GuyFPS.h"
#include "game/traffic/AI.h"
#include "game/traffic/TrafficCars.h"
#include "game/traffic/TrafficFilter.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/Waypoint.h"

namespace haulway {
namespace {

constexpr float RoadHalfX = 38.f, RoadHalfZ = 28.f;  // the ring road's centre line
constexpr float LaneOffset = 2.f;
constexpr float PavementInset = 8.f;  // from the road's centre line to the walkers' path
constexpr float Spacing = 7.f;
constexpr float LaneHeight = TrafficCars::OriginHeight;
constexpr float WalkerHeight = 0.9f;  // a walker's origin rides at its hips

// Points round a rectangle of half sizes `hx`, `hz`, counter-clockwise seen from
// above when `forward`, at most `spacing` apart, corners included.
std::vector<hw::Vec3> Ring(float hx, float hz, float height, bool forward) {
    // Each side adds its starting corner and leaves its end to the next side, so no corner appears
    // twice.
    const hw::Vec3 corners[] = {
        {hx, height, -hz}, {hx, height, hz}, {-hx, height, hz}, {-hx, height, -hz}};
    std::vector<hw::Vec3> out;
    for (int i = 0; i < 4; ++i) {
        const hw::Vec3 a = corners[i], b = corners[(i + 1) % 4];
        // Rounding up keeps the gaps within Spacing: a side of 60 gives 9 steps of 6.67, where 8
        // would be 7.5 apart.
        const int n = static_cast<int>(std::ceil(glm::length(b - a) / Spacing));
        for (int k = 0; k < n; ++k)
            out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
    }
    // Reversing the finished list makes the lane run the other way, since Lane links points in
    // list order.
    if (!forward) std::reverse(out.begin(), out.end());
    return out;
}

// A closed lane of waypoints with hand-made lists, each leading to the next.
std::vector<Waypoint*> Lane(hw::Engine& engine, hw::GameObject& parent, const std::string& name,
                            const std::vector<hw::Vec3>& points) {
    std::vector<Waypoint*> nodes;
    for (size_t i = 0; i < points.size(); ++i) {
        hw::GameObject& o = engine.createObject(name + std::to_string(i), &parent.transform());
        // CameraGUI counts objects by this tag at Start. The three loops have 42, 38 and 30 nodes,
        // so it finds 110.
        o.setTag("Node");
        o.transform().setPosition(points[i]);
        // Each node faces the next one, and cars and walkers placed on it take over this rotation.
        // Neighbouring points must therefore differ.
        o.transform().setRotation(
            hw::math::LookRotation(points[(i + 1) % points.size()] - points[i]));
        auto& marker = o.addComponent<hw::SphereCollider>();
        marker.setRadius(0.5f);
        marker.setFilter(hw::CollisionFilter::Marker());
        o.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Sphere, hw::Vec3(1.f),
                                         hw::Vec3(1.f, 0.2f, 0.2f));
        Waypoint& w = o.addComponent<Waypoint>();
        w.manual = true;
        nodes.push_back(&w);
    }
    // A second pass, because a node's list needs the next node's object to exist already. The
    // modulo leads the last node back to the first and closes the lane.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->possibleNodes = {&nodes[(i + 1) % nodes.size()]->gameObject()};
    return nodes;
}

hw::GameObject& Part(hw::GameObject& parent, const char* name, const hw::Vec3& local) {
    hw::GameObject& o = parent.engine().createObject(name, &parent.transform());
    o.transform().setLocalPosition(local);
    return o;
}

hw::Animation::Clip Swing(float length, float legs, float arms) {
    hw::Animation::Clip clip;
    clip.length = length;
    // Each track ends on the angles it began with, so the clip repeats without a jump. With 25
    // degrees over 1 s, LegL goes 25, -25, 25 at 0, 0.5 and 1 s.
    auto track = [&](const char* part, float degrees) {
        const float h = 0.5f * length;
        clip.tracks.push_back({part,
                               {{0.f, {degrees, 0.f, 0.f}},
                                {h, {-degrees, 0.f, 0.f}},
                                {length, {degrees, 0.f, 0.f}}}});
    };
    // The legs swing against each other, and each arm against the leg on its own side, by flipping
    // signs.
    track("LegL", legs);
    track("LegR", -legs);
    track("ArmL", -arms);
    track("ArmR", arms);
    return clip;
}

void BuildScene(hw::Engine& engine, const TrafficCars& cars) {
    // The test scene's traffic runs, whatever stopped the drive it was entered from.
    engine.clock().releaseAll();
    // Paired with endBatch at the end of the function; a return added in between would leave the
    // batch open.
    engine.beginBatch();
    hw::GameObject& sun = engine.createObject("Sun");
    sun.transform().setRotation(hw::math::Euler(55.f, -35.f, 0.f));
    sun.addComponent<hw::LightSource>(hw::LightSource::Type::Directional,
                                      hw::Vec3(1.f, 0.96f, 0.88f), 1.f);

    // Four fields to click on; a spawn lands at the middle of the one clicked.
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
            hw::GameObject& g = engine.createObject("Ground");
            g.setTag("Ground");
            // The four boxes meet at the axes without overlapping and together cover x from -60 to
            // 60 and z from -50 to 50, with their tops at y = 0.
            g.transform().setPosition({sx * 30.f, -0.1f, sz * 25.f});
            g.addComponent<hw::BoxCollider>().setSize({60.f, 0.2f, 50.f});
            g.addComponent<hw::MeshRenderer>(
                hw::MeshRenderer::Shape::Box, hw::Vec3(60.f, 0.2f, 50.f),
                sx * sz > 0.f ? hw::Vec3(0.36f, 0.45f, 0.3f) : hw::Vec3(0.33f, 0.42f, 0.28f));
        }
    hw::GameObject& road = engine.createObject("Road");
    // Raised slightly so that the road does not share a plane with the top of the fields.
    road.transform().setPosition({0.f, 0.02f, 0.f});
    std::vector<hw::Vec3> loop{{RoadHalfX, 0.f, -RoadHalfZ},
                               {RoadHalfX, 0.f, RoadHalfZ},
                               {-RoadHalfX, 0.f, RoadHalfZ},
                               {-RoadHalfX, 0.f, -RoadHalfZ}};
    for (int i = 0; i < 4; ++i) {
        const hw::Vec3 a = loop[i], b = loop[(i + 1) % 4], d = glm::normalize(b - a);
        hw::GameObject& side = engine.createObject("Side" + std::to_string(i), &road.transform());
        // Each strip runs 5 past its corners, so that neighbouring strips overlap and leave no
        // notch at the bends.
        side.addComponent<hw::MeshRenderer>(std::make_shared<const hw::MeshData>(
            hw::MeshFactory::RoadRibbon({a - 5.f * d, b + 5.f * d})));
    }

    hw::GameObject& lanes = engine.createObject("Lanes");
    // The lanes lie 2 either side of the centre line, as rectangles of half size 40 x 30 and 36 x
    // 26, and run in opposite directions.
    const float out = LaneOffset, in = -LaneOffset;
    auto outer =
        Lane(engine, lanes, "Outer", Ring(RoadHalfX + out, RoadHalfZ + out, LaneHeight, false));
    auto inner =
        Lane(engine, lanes, "Inner", Ring(RoadHalfX + in, RoadHalfZ + in, LaneHeight, true));
    auto walk =
        Lane(engine, lanes, "Pavement",
             Ring(RoadHalfX - PavementInset, RoadHalfZ - PavementInset, WalkerHeight, true));
    // Of the 30 nodes, 15 and 0 are opposite corners of the walkers' path, (-30, 20) and (30,
    // -20).
    walk[walk.size() / 2]->actionNode = true;
    walk[0]->actionNode = true;

    // One light over the east side governs both lanes there.
    hw::GameObject& light = engine.createObject("Light");
    light.transform().setPosition({RoadHalfX + 7.f, 0.f, 0.f});
    light.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Cylinder,
                                         hw::Vec3(0.3f, 5.f, 0.3f), hw::Vec3(0.2f));
    light.addComponent<hw::LightSource>(hw::LightSource::Type::Point, hw::Vec3(1.f, 0.f, 0.f), 2.f,
                                        12.f);
    light.addComponent<TrafficLight>();
    for (auto* lane : {&outer, &inner}) {
        Waypoint* stop = nullptr;
        // Picks a node near the middle of the east side; if two qualify, the later one in driving
        // order wins. The outer lane has nodes at z = 3.33 and -3.33 and runs towards negative z,
        // so it stops at -3.33; the inner lane has one at z = 0.
        for (Waypoint* w : *lane)
            if (std::abs(w->transform().position().z) < 0.5f * Spacing &&
                w->transform().position().x > 0.f)
                stop = w;
        // A change of size or spacing can leave a lane without a node in that window; it then gets
        // no light.
        if (!stop) continue;
        stop->trafficNode = true;
        stop->trafficLight = &light;
    }

    // Cars of the pool on both lanes, spread round the ring.
    const size_t count = std::min<size_t>(6, cars.pool.size());
    for (size_t i = 0; i < count; ++i) {
        auto& lane = i % 2 ? inner : outer;
        // Even numbers go to the outer lane and odd ones to the inner. With six cars the first
        // three indices are 3, 38 / 6 + 3 = 9 and 84 / 6 + 3 = 17; the modulo keeps the shifted
        // index inside the lane.
        Waypoint& at = *lane[(i * lane.size() / count + 3) % lane.size()];
        hw::GameObject& car = cars.buildCar(engine, cars.pool[i], "Car" + std::to_string(i));
        car.transform().setPositionAndRotation(at.transform().position(),
                                               at.transform().rotation());
        // The car stands on `at`, so its target is the node after it. It is placed and given this
        // target before being activated.
        car.getComponent<AI>()->curNode = at.possibleNodes[0];
        car.setActive(true);
    }
    const hw::Template walker = WalkerTemplate();
    for (size_t i = 0; i < 3; ++i) {
        // Gives nodes 1, 11 and 21; the shift by one keeps the walkers from starting on the action
        // nodes 0 and 15.
        const Waypoint& at = *walk[i * walk.size() / 3 + 1];
        engine.instantiate(walker, at.transform().position(), at.transform().rotation());
    }

    // A parked truck beside the road: cars stop for whatever is tagged "Player".
    hw::GameObject& truck = engine.createObject("ParkedTruck");
    truck.setTag("Player");
    // Turned by 90 degrees, its length of 7 lies along x, and its box spans z from 37.75 to 40.25,
    // clear of the outer lane at z = 30.
    truck.transform().setPosition({0.f, 0.f, RoadHalfZ + 11.f});
    truck.transform().setRotation(hw::math::Euler(0.f, 90.f, 0.f));
    auto& truckBox = truck.addComponent<hw::BoxCollider>();
    truckBox.setSize({2.5f, 3.f, 7.f});
    // The collider is raised by half its height, so it stands on the ground with the object's
    // origin at its base.
    truckBox.setCenter({0.f, 1.5f, 0.f});
    truckBox.setFilter(TrafficFilter::Player());
    truck.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Box, hw::Vec3(2.5f, 3.f, 7.f),
                                         hw::Vec3(0.85f, 0.2f, 0.15f));

    hw::GameObject& camera = engine.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.f, 48.f, -62.f});
    camera.transform().lookAt({0.f, 0.f, -4.f});
    camera.addComponent<hw::Camera>();
    // Has to sit on the camera's own object: screenRay takes the position, axes and field of view
    // from there.
    auto& view = camera.addComponent<CameraGUI>();
    view.nextScene = "Menu";
    view.stats = true;
    view.AI = walker;
    camera.addComponent<GuyFPS>();
    engine.endBatch();
}

}  // namespace

hw::Template WalkerTemplate() {
    return hw::Template{"Walker", [](hw::GameObject& root) {
                            root.setTag("TrafficCar");
                            auto& box = root.addComponent<hw::BoxCollider>();
                            box.setSize({0.6f, 2.2f, 0.6f});
                            // The box runs from -0.9 to 1.3 about the origin, so with the origin
                            // at WalkerHeight it reaches from the ground to 2.2.
                            box.setCenter({0.f, 0.2f, 0.f});
                            box.setFilter(TrafficFilter::Car());
                            // Kinematic, so the body is moved by code and not by forces or
                            // gravity.
                            root.addComponent<hw::Rigidbody>().setKinematic(true);
                            const hw::Vec3 shirt(0.2f, 0.35f, 0.7f), skin(0.9f, 0.72f, 0.6f);
                            Part(root, "Body", {0.f, 0.45f, 0.f})
                                .addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Box,
                                                                hw::Vec3(0.5f, 0.7f, 0.3f), shirt);
                            Part(root, "Head", {0.f, 1.0f, 0.f})
                                .addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Sphere,
                                                                hw::Vec3(0.3f), skin);
                            // The names must match the track names in Swing, since the clips
                            // address the parts by them. Each pivot sits at the hip or shoulder.
                            for (auto [name, x, y, length, colour] :
                                 {std::tuple{"LegL", -0.13f, 0.f, 0.85f, hw::Vec3(0.2f)},
                                  std::tuple{"LegR", 0.13f, 0.f, 0.85f, hw::Vec3(0.2f)},
                                  std::tuple{"ArmL", -0.33f, 0.75f, 0.65f, shirt},
                                  std::tuple{"ArmR", 0.33f, 0.75f, 0.65f, shirt}}) {
                                hw::GameObject& pivot = Part(root, name, {x, y, 0.f});
                                // The limb hangs half its length below the pivot, so turning the
                                // pivot swings it from its upper end. A leg of 0.85 ends 0.05
                                // above the ground.
                                Part(pivot, "Limb", {0.f, -0.5f * length, 0.f})
                                    .addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Box,
                                                                    hw::Vec3(0.15f, length, 0.15f),
                                                                    colour);
                            }
                            auto& anim = root.addComponent<hw::Animation>();
                            // Idle keeps the legs still and moves the arms by 4 degrees; walk and
                            // run use shorter clips with wider swings.
                            anim.addClip("idle", Swing(2.f, 0.f, 4.f));
                            anim.addClip("walk", Swing(1.f, 25.f, 20.f));
                            anim.addClip("run", Swing(0.5f, 45.f, 40.f));
                            AI& ai = root.addComponent<AI>();
                            ai.citySpeed = 2.f;
                            ai.highWaySpeed = 6.f;
                            ai.doesActions = true;
                            ai.dontBackTrack = true;
                        }};
}

void RegisterTrafficTestScene(hw::Engine& engine, std::shared_ptr<const TrafficCars> cars) {
    // The lambda holds a shared copy of the pointer, so the cars live as long as the registered
    // scene function. The pointer must not be null, as it is dereferenced when the scene is built.
    engine.registerScene("TrafficTest", [cars](hw::Engine& e) { BuildScene(e, *cars); });
}

}  // namespace haulway

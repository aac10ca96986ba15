/*
 * Builds one road-loop scene from generated meshes, in a day and a night form that differ in the
 * flag passed to setNight. Build runs top to bottom: the centre line feeds both the road mesh and
 * the truck's lane, and the truck and town builders add their lamps to one list, which ends up in
 * the RenderTestDriver. After that the driver moves the truck and the camera follows its target.
 * The random numbers come from a single Dice handed from town to country, so an extra draw in the
 * town changes the countryside too.
 */
#include "game/testscenes/RenderTestScene.h"

#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshFactory.h"
#include "engine/scene/MeshRenderer.h"
#include "game/testscenes/RenderTestDriver.h"

namespace haulway {
namespace {

using hw::GameObject;
using hw::MeshFactory;
using hw::MeshRenderer;
using hw::Vec3;

constexpr float Straight = 180.f;
constexpr float TurnRadius = 35.f;
constexpr float LaneOffset = 2.f;

// The scene's own generator, so the town looks the same in every run.
class Dice {
  public:
    float operator()(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(g_);
    }

  private:
    // The state advances with each draw, and each Build starts a fresh Dice, so day and night get
    // the same town.
    std::mt19937 g_{20240601u};
};

GameObject& meshObject(hw::Engine& e, const char* name, std::shared_ptr<const hw::MeshData> mesh,
                       const Vec3& at, float yaw = 0.f, hw::Transform* parent = nullptr) {
    GameObject& o = e.createObject(name, parent);
    o.addComponent<MeshRenderer>(std::move(mesh));
    // Local placement: relative to the parent when one is given. The yaw is in degrees about the
    // vertical axis.
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles(Vec3(0.f, yaw, 0.f));
    return o;
}

GameObject& shapeObject(hw::Engine& e, const char* name, MeshRenderer::Shape shape,
                        const Vec3& size, const Vec3& colour, const Vec3& at,
                        hw::Transform* parent = nullptr) {
    GameObject& o = e.createObject(name, parent);
    o.addComponent<MeshRenderer>(shape, size, colour);
    o.transform().setLocalPosition(at);
    return o;
}

// The road loop's centre line: two straights joined by half circles.
std::vector<Vec3> loopCentre() {
    std::vector<Vec3> pts;
    // Each piece starts where the last one ended, so its first point is dropped as a duplicate.
    // The test looks just at the previous point, so the final point, back at the start of the
    // loop, stays in the list; rightLane counts on that.
    auto add = [&pts](const std::vector<Vec3>& piece) {
        for (const Vec3& p : piece)
            if (pts.empty() || glm::length(p - pts.back()) > 1e-3f) pts.push_back(p);
    };
    // Half a circle's length, about 110 for a radius of 35. Together with the 180 degree turn it
    // makes each end span 70, the gap between the two straights.
    const float arc = 3.14159265f * TurnRadius;
    add(MeshFactory::CurvePoints(Vec3(0, 0, -Straight / 2), 0.f, Straight, 0.f, 0.f, 1));
    add(MeshFactory::CurvePoints(pts.back(), 0.f, arc, 180.f, 0.f, 24));
    add(MeshFactory::CurvePoints(pts.back(), 180.f, Straight, 0.f, 0.f, 1));
    add(MeshFactory::CurvePoints(pts.back(), 180.f, arc, 180.f, 0.f, 24));
    return pts;
}

// The right-hand lane of a closed centre line.
std::vector<Vec3> rightLane(const std::vector<Vec3>& centre) {
    std::vector<Vec3> lane;
    // Leaving out the repeated point also suits RenderTestDriver::place, which joins the last
    // point to the first itself. The list must not be empty, or the subtraction wraps round.
    const size_t n = centre.size() - 1;  // the last point closes the loop
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point is taken from its two neighbours, which splits the corner
        // evenly; the modulo lets the first and last points look across the join.
        Vec3 d = centre[(i + 1) % n] - centre[(i + n - 1) % n];
        // Turns the direction a quarter to the right on the flat: heading (0, 0, 1) gives (1, 0,
        // 0), so the lane beside the first straight lies near x = 2.
        Vec3 right = glm::normalize(Vec3(d.z, 0.f, -d.x));
        lane.push_back(centre[i] + right * LaneOffset);
    }
    return lane;
}

GameObject& buildTruck(hw::Engine& e, std::vector<hw::Handle<GameObject>>& nightLights) {
    GameObject& truck = e.createObject("Player");
    truck.setTag("Player");
    // The parts are children of this transform, so moving the root moves the whole truck. Its
    // origin is at ground level, with +z towards the cab.
    hw::Transform* t = &truck.transform();
    using S = MeshRenderer::Shape;
    shapeObject(e, "Cab", S::Box, Vec3(2.5f, 2.6f, 2.3f), Vec3(0.78f, 0.12f, 0.1f),
                Vec3(0, 2.0f, 3.2f), t);
    // Set at z = 4.36, just proud of the cab's front face at 3.2 + 1.15 = 4.35, so the two
    // surfaces don't coincide.
    shapeObject(e, "Windscreen", S::Box, Vec3(2.2f, 1.0f, 0.05f), Vec3(0.15f, 0.2f, 0.28f),
                Vec3(0, 2.6f, 4.36f), t);
    shapeObject(e, "Chassis", S::Box, Vec3(2.2f, 0.5f, 10.5f), Vec3(0.15f, 0.15f, 0.15f),
                Vec3(0, 0.9f, -0.6f), t);
    // The trailer's underside, 2.65 - 1.5 = 1.15, meets the top of the chassis at 0.9 + 0.25.
    shapeObject(e, "Trailer", S::Box, Vec3(2.55f, 3.0f, 8.f), Vec3(0.9f, 0.9f, 0.92f),
                Vec3(0, 2.65f, -2.2f), t);
    for (float z : {3.2f, -1.5f, -4.8f})
        for (float x : {-1.15f, 1.15f}) {
            GameObject& w = shapeObject(e, "Wheel", S::Cylinder, Vec3(1.0f, 0.45f, 1.0f),
                                        Vec3(0.08f, 0.08f, 0.08f), Vec3(x, 0.5f, z), t);
            // The cylinder stands upright by default; a quarter turn about z lays its axis across
            // the truck. A diameter of 1 with the centre at 0.5 puts the wheel on the ground.
            w.transform().setLocalEulerAngles(Vec3(0.f, 0.f, 90.f));
        }
    for (float x : {-0.85f, 0.85f}) {
        GameObject& head = e.createObject("Headlight", t);
        head.transform().setLocalPosition(Vec3(x, 1.1f, 4.4f));
        head.transform().setLocalEulerAngles(Vec3(6.f, 0.f, 0.f));  // aimed a little down
        auto& spot = head.addComponent<hw::LightSource>(hw::LightSource::Type::Spot,
                                                        Vec3(1.f, 0.95f, 0.82f), 4.f, 50.f);
        spot.spotAngle = 50.f;
        GameObject& lens =
            shapeObject(e, "Lens", S::Box, Vec3(0.5f, 0.25f, 0.05f), Vec3(1.f, 0.97f, 0.85f),
                        Vec3(0, 0, 0.01f), &head.transform());
        lens.getComponent<MeshRenderer>()->emission = 2.f;
        nightLights.emplace_back(&head);
    }
    return truck;
}

void buildTown(hw::Engine& e, Dice& dice, std::vector<hw::Handle<GameObject>>& nightLights) {
    using S = MeshRenderer::Shape;
    // Spans x from -32.5 to -5.5, with its top at y = 0.1, which is why the buildings and lamp
    // posts below are placed at that height.
    shapeObject(e, "Pavement", S::Box, Vec3(27.f, 0.2f, Straight + 10.f), Vec3(0.55f, 0.54f, 0.52f),
                Vec3(-19.f, 0.0f, 0.f));
    const Vec3 walls[] = {{0.78f, 0.72f, 0.62f}, {0.62f, 0.55f, 0.5f}, {0.85f, 0.83f, 0.78f},
                          {0.55f, 0.6f, 0.66f},  {0.7f, 0.5f, 0.4f},   {0.9f, 0.86f, 0.7f}};
    int k = 0;
    // The step is taken at the end of the body, because it depends on the depth drawn for this
    // building.
    for (float z = -Straight / 2 + 4.f; z < Straight / 2 - 8.f;) {
        const Vec3 size(dice(10.f, 16.f), dice(9.f, 34.f), dice(10.f, 18.f));
        // k moves on twice per pass, so the front row uses wall colours 0, 2, 4 and the back row
        // 1, 3, 5.
        auto mesh = std::make_shared<hw::MeshData>(MeshFactory::Building(size, walls[k++ % 6]));
        // Half the width is taken off so that fronts line up at x = -9 whatever the width; 10 wide
        // gives a centre of -14.
        meshObject(e, "Building", mesh, Vec3(-9.f - size.x / 2, 0.1f, z + size.z / 2));
        // A second row behind, taller, for a skyline.
        const Vec3 back(dice(12.f, 18.f), dice(20.f, 55.f), size.z);
        auto backMesh = std::make_shared<hw::MeshData>(MeshFactory::Building(back, walls[k++ % 6]));
        meshObject(e, "Building", backMesh, Vec3(-27.f - back.x / 2, 0.1f, z + back.z / 2));
        z += size.z + dice(3.f, 7.f);
    }
    auto lamp = std::make_shared<hw::MeshData>(MeshFactory::LampPost(7.f));
    // Eight posts, from z = -80 to 88, sharing one mesh.
    for (float z = -Straight / 2 + 10.f; z < Straight / 2; z += 24.f) {
        GameObject& post = meshObject(e, "LampPost", lamp, Vec3(-6.2f, 0.1f, z), 90.f);
        GameObject& glow = e.createObject("LampLight", &post.transform());
        // The post is turned by 90 degrees, so its local z points along +x: the light hangs
        // towards the road, at about x = -4.95.
        glow.transform().setLocalPosition(Vec3(0.f, 6.6f, 1.25f));
        glow.addComponent<hw::LightSource>(hw::LightSource::Type::Point, Vec3(1.f, 0.8f, 0.5f),
                                           1.6f, 16.f);
        nightLights.emplace_back(&glow);
    }
}

void buildCountry(hw::Engine& e, Dice& dice) {
    using S = MeshRenderer::Shape;
    const Vec3 crowns[] = {{0.18f, 0.42f, 0.16f}, {0.24f, 0.48f, 0.2f}, {0.14f, 0.36f, 0.18f}};
    // Six tree meshes serve all 158 trees; variety comes from the choice of mesh and a random yaw.
    std::vector<std::shared_ptr<hw::MeshData>> trees;
    for (int i = 0; i < 6; ++i)
        trees.push_back(
            std::make_shared<hw::MeshData>(MeshFactory::Tree(dice(6.f, 12.f), crowns[i % 3])));
    auto plant = [&](const Vec3& at) {
        // The upper bound of 5.99 keeps the truncated index within 0 to 5; a 6 would read past the
        // list.
        meshObject(e, "Tree", trees[static_cast<size_t>(dice(0.f, 5.99f))], at, dice(0.f, 360.f));
    };
    // A park inside the loop, open country to the east.
    for (int i = 0; i < 28; ++i)
        plant(Vec3(dice(12.f, 58.f), -0.05f, dice(-80.f, 80.f)));
    for (int i = 0; i < 90; ++i)
        plant(Vec3(dice(84.f, 320.f), -0.05f, dice(-260.f, 260.f)));
    for (int i = 0; i < 40; ++i)
        plant(Vec3(dice(-300.f, 300.f), -0.05f, dice(150.f, 320.f)));
    const Vec3 fields[] = {{0.72f, 0.64f, 0.3f}, {0.42f, 0.55f, 0.24f}, {0.55f, 0.45f, 0.3f}};
    // The top of a field is at -0.04 + 0.05 = 0.01, a little above the ground, so it shows.
    for (int i = 0; i < 10; ++i)
        shapeObject(e, "Field", S::Box, Vec3(dice(40.f, 90.f), 0.1f, dice(40.f, 90.f)),
                    fields[i % 3], Vec3(dice(100.f, 380.f), -0.04f, dice(-300.f, 300.f)));
    // Hills on the horizon.
    for (int i = 0; i < 14; ++i) {
        // An even step of about 25.7 degrees with up to 8 either way keeps neighbours at least 9.7
        // degrees apart, so the ring has no large gaps.
        float a = glm::radians(i * 360.f / 14 + dice(-8.f, 8.f));
        float r = dice(550.f, 750.f);
        auto hill = std::make_shared<hw::MeshData>(
            MeshFactory::Cone(dice(120.f, 220.f), dice(50.f, 130.f), 10, Vec3(0.3f, 0.42f, 0.28f)));
        meshObject(e, "Hill", hill, Vec3(std::sin(a) * r, -0.5f, std::cos(a) * r));
    }
}

void Build(hw::Engine& e, bool night) {
    Dice dice;
    using S = MeshRenderer::Shape;
    shapeObject(e, "Ground", S::Box, Vec3(3000.f, 1.f, 3000.f), Vec3(0.33f, 0.5f, 0.25f),
                Vec3(0.f, -0.55f, 0.f));
    const std::vector<Vec3> centre = loopCentre();
    meshObject(e, "Road", std::make_shared<hw::MeshData>(MeshFactory::RoadRibbon(centre)),
               Vec3(0.f));

    GameObject& sun = e.createObject("Sun");
    sun.transform().setLocalEulerAngles(Vec3(42.f, -35.f, 0.f));
    sun.addComponent<hw::LightSource>(hw::LightSource::Type::Directional, Vec3(1.f, 0.95f, 0.85f),
                                      1.f);

    std::vector<hw::Handle<GameObject>> nightLights;
    GameObject& truck = buildTruck(e, nightLights);
    buildTown(e, dice, nightLights);
    buildCountry(e, dice);

    GameObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<hw::Camera>();
    camera.target = &truck;

    auto& driver = e.createObject("RenderTest").addComponent<RenderTestDriver>();
    // The path and player must be set before place(), which otherwise returns without moving the
    // truck, and the sun and lamps before setNight(), which would otherwise miss them.
    driver.path = rightLane(centre);
    driver.distance = 30.f;
    driver.player = &truck;
    driver.sun = &sun;
    driver.nightLights = std::move(nightLights);
    driver.place();
    driver.setNight(night);
    // Comes after place(), so the camera snaps to the truck on the road and not to where it was
    // created.
    camera.snapToTarget();
}

}  // namespace

void RegisterRenderTestScene(hw::Engine& engine) {
    // The scenes are registered as functions; Build does its work when one of them is run.
    engine.registerScene("RenderTest", [](hw::Engine& e) { Build(e, false); });
    engine.registerScene("RenderTestNight", [](hw::Engine& e) { Build(e, true); });
}

}  // namespace haulway

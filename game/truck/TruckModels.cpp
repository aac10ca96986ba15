#include "game/truck/TruckModels.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/PictureBook.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/TrailerWheels.h"
#include "engine/vehicle/VehicleController.h"
#include "game/base/ContentFile.h"
#include "game/base/ContentReader.h"
#include "game/jobs/TrailerMaster.h"
#include "game/save/ContentContainer.h"
#include "game/sky/Lights.h"
#include "game/traffic/TrafficFilter.h"
#include "game/truck/TrailerBody.h"

namespace haulway {
namespace {

constexpr float ComHeight = 0.9f;  // centre of mass above the road at rest
constexpr float Clearance = 0.55f;
constexpr float WheelRadius = 0.5f;
constexpr float CabLength = 2.4f;
constexpr float FifthWheelHeight = 1.25f;  // the coupling plate above the road
constexpr float KingpinSetback = 1.2f;     // from a trailer's front to its kingpin
// The truck's collider fills the cab and the frame down to a bumper's height, so that
// a car meets its front, side or back; below that only the wheels reach, so the frame
// clears the road's joints and the kerbs, also with the springs on their bump stops.
constexpr float ColliderBottom = 0.8f;
// A trailer's collider starts this high, over the truck's frame (whose collider fills
// the space below), clear of the truck's wheel rays when the two tilt against each
// other; behind the truck the under-run guards fill it down to the truck's collider
// bottom. They start this far behind the kingpin, clear of the truck's back and rear
// wheels however far the trailer swings.
constexpr float TrailerBottom = 1.4f;
constexpr float GuardSetback = 2.6f;

// Bounds of the models' numbers: a body within 50 m, a mass within 1,000 t.
constexpr float Largest = 50.f;
constexpr float Heaviest = 1e6f;

// Axle places along the body from its centre, forwards positive.
float FrontAxle(const hw::Vec3& body) {
    return 0.5f * body.z - 1.2f;
}
float RearAxle(const hw::Vec3& body) {
    return -0.5f * body.z + 1.6f;
}

hw::GameObject& Part(hw::GameObject& parent, const char* name, const hw::Vec3& local) {
    hw::Engine& engine = *hw::Engine::current();
    hw::GameObject& o = engine.createObject(name, &parent.transform());
    o.transform().setLocalPosition(local);
    return o;
}

void Box(hw::GameObject& o, const hw::Vec3& size, const hw::Vec3& colour) {
    o.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Box, size, colour);
}

// A wheel object for the controller, its tyre turned so the cylinder rolls along z.
hw::GameObject& WheelVisual(hw::GameObject& parent, const char* name, const hw::Vec3& hub,
                            float width) {
    hw::GameObject& w = Part(parent, name, hub);
    hw::GameObject& tyre = Part(w, "Tyre", hw::Vec3(0.f));
    tyre.transform().setLocalRotation(hw::math::Euler(0.f, 0.f, 90.f));
    tyre.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Cylinder,
                                        hw::Vec3(2.f * WheelRadius, width, 2.f * WheelRadius),
                                        hw::Vec3(0.08f));
    return w;
}

// Three light modes: off, dipped and full beam, each a pair of headlamps.
void AddLights(hw::GameObject& root, const hw::Vec3& body, float front) {
    auto& lights = root.addComponent<Lights>();
    const char* modes[] = {"LightsOff", "LightsLow", "LightsHigh"};
    for (int i = 0; i < 3; ++i) {
        hw::GameObject& mode = Part(root, modes[i], {0.f, 0.f, 0.f});
        for (float side : {-1.f, 1.f}) {
            if (i == 0) break;
            hw::GameObject& lamp = Part(mode, side < 0.f ? "LampL" : "LampR",
                                        {side * (body.x * 0.5f - 0.3f), 0.3f, front});
            // Dipped: the lane lit some 40 m ahead, aimed a little down; full: twice as
            // far, narrower and level.
            const bool low = i == 1;
            lamp.transform().setLocalRotation(hw::math::Euler(low ? 3.5f : 1.f, 0.f, 0.f));
            auto& light = lamp.addComponent<hw::LightSource>(hw::LightSource::Type::Spot,
                                                             hw::Vec3(1.f, 0.95f, 0.8f),
                                                             low ? 2.2f : 2.8f, low ? 55.f : 110.f);
            light.spotAngle = low ? 64.f : 40.f;
            auto& head = Part(lamp, "Head", hw::Vec3(0.f))
                             .addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Box,
                                                             hw::Vec3(0.4f, 0.25f, 0.1f),
                                                             hw::Vec3(1.f, 1.f, 0.85f));
            head.emission = 1.f;
        }
        mode.setActive(i == 0);
        lights.lights.emplace_back(&mode);
    }
}

// A semi-trailer coupled behind the cab: a body of its own on its own wheels, held
// at its kingpin over the truck's fifth wheel so that it turns and tilts behind the
// truck but cannot roll off it. Its colliders are tagged "Trailer" (cars keep their
// distance from it as from the truck), and the truck counts no touch of it as a crash;
// it is hidden until a job needs it.
void AddTrailer(hw::GameObject& root, hw::VehicleController& truck, const TruckModels::Trailer& t,
                const hw::Vec3& body, float hitch) {
    hw::GameObject& o = Part(root, ("Trailer " + t.name).c_str(),
                             {0.f, 0.f, hitch + KingpinSetback - 0.5f * t.length});
    o.setTag("Trailer");
    o.addComponent<TrailerMaster>().cargoTypes = t.cargoTypes;
    auto& trailerBody = o.addComponent<hw::Rigidbody>();
    trailerBody.setMass(t.mass);
    truck.ignoreCrashesWith(trailerBody);
    auto& coupling = o.addComponent<hw::HingeJoint>();
    coupling.setConnectedBody(root.getComponent<hw::Rigidbody>());
    coupling.setAnchor({0.f, FifthWheelHeight - ComHeight, 0.5f * t.length - KingpinSetback});
    coupling.setAxis(hw::math::Up);
    coupling.setLimits(-80.f, 80.f);
    coupling.setTiltLimit(12.f);

    const float floorY = Clearance + 0.5f - ComHeight;
    const hw::Vec3 size{body.x + 0.1f, body.y * 0.95f, t.length};
    const float top = floorY + size.y, bottom = TrailerBottom - ComHeight;
    auto& box = o.addComponent<hw::BoxCollider>();
    box.setSize({size.x, top - bottom, size.z});
    box.setCenter({0.f, 0.5f * (top + bottom), 0.f});
    box.setFilter(TrafficFilter::Player());
    const float guardFront = 0.5f * t.length - KingpinSetback - GuardSetback;
    const float guardBottom = ColliderBottom - ComHeight;
    if (guardFront > -0.5f * t.length) {
        hw::GameObject& guards = Part(o, "Guards", {0.f, 0.f, 0.f});
        guards.setTag("Trailer");
        const float length = guardFront + 0.5f * t.length;
        const float y = 0.5f * (bottom + guardBottom), z = 0.5f * (guardFront - 0.5f * t.length);
        auto& guard = guards.addComponent<hw::BoxCollider>();
        guard.setSize({size.x, bottom - guardBottom, length});
        guard.setCenter({0.f, y, z});
        guard.setFilter(TrafficFilter::Player());
        // Drawn as a rail along each side and a bar across the back, at their bottom.
        const hw::Vec3 steel(0.2f);
        const float rail = guardBottom + 0.1f;
        for (float side : {-1.f, 1.f})
            Box(Part(guards, side < 0.f ? "RailL" : "RailR",
                     {side * (0.5f * size.x - 0.05f), rail, z}),
                {0.1f, 0.16f, length}, steel);
        Box(Part(guards, "RearBar", {0.f, rail, -0.5f * t.length + 0.06f}), {size.x, 0.2f, 0.12f},
            steel);
    }
    BuildTrailerBody(o, t, floorY, size);

    auto& wheels = o.addComponent<hw::TrailerWheels>();
    wheels.tractor = &truck;
    wheels.suspensionFrequency = truck.suspensionFrequency;
    const float hubY =
        WheelRadius - ComHeight - hw::Suspension::RestSag(wheels.suspensionFrequency);
    const float x = 0.5f * body.x - 0.2f;
    int axle = 0;
    for (float z : {-0.5f * t.length + 1.2f, -0.5f * t.length + 2.6f}) {
        ++axle;
        for (float side : {-x, x}) {
            const std::string name =
                std::string("TrailerWheel ") + (side < 0.f ? "L" : "R") + std::to_string(axle);
            wheels.addWheel(WheelVisual(o, name.c_str(), {side, hubY, z}, 0.5f), WheelRadius);
        }
    }
    o.setActive(false);
}

}  // namespace

TruckModels TruckModels::Load(const std::string& fileName) {
    return Read(ContentReader(fileName, ContentFile::Load(fileName)));
}

TruckModels TruckModels::Read(const ContentReader& r) {
    TruckModels out;
    const hw::Json& models = r.list(r.root(), "models", "", 1);
    for (size_t i = 0; i < models.size(); ++i) {
        const std::string path = ContentReader::Item("/models", i);
        Model m;
        m.name = r.text(models[i], "name", path);
        m.colour = r.vec3(models[i], "colour", path, 0.f, 1.f);
        m.mass = r.number(models[i], "mass", path, 100.f, Heaviest);
        m.bodySize = r.vec3(models[i], "bodySize", path, 0.1f, Largest);
        if (!(m.bodySize.z > CabLength))
            r.fail(path + "/bodySize", "should be longer than the cab");
        m.twinRearAxle = r.flag(models[i], "twinRearAxle", path);
        out.models.push_back(std::move(m));
    }
    const hw::Json& trailers = r.list(r.root(), "trailers", "");
    for (size_t i = 0; i < trailers.size(); ++i) {
        const std::string path = ContentReader::Item("/trailers", i);
        Trailer t;
        t.name = r.text(trailers[i], "name", path);
        t.colour = r.vec3(trailers[i], "colour", path, 0.f, 1.f);
        const std::string body = r.text(trailers[i], "body", path);
        if (body == "van")
            t.body = Trailer::Body::Van;
        else if (body == "tank")
            t.body = Trailer::Body::Tank;
        else if (body == "flatbed")
            t.body = Trailer::Body::Flatbed;
        else
            r.fail(path + "/body", "should be van, tank or flatbed");
        t.length = r.number(trailers[i], "length", path, 0.f, Largest);
        if (!(t.length > 2.f * KingpinSetback + 3.f))
            r.fail(path + "/length", "should be long enough for a kingpin and two axles");
        t.mass = r.number(trailers[i], "mass", path, 100.f, Heaviest);
        const hw::Json& cargo = r.list(trailers[i], "cargoTypes", path, 1);
        for (size_t k = 0; k < cargo.size(); ++k)
            t.cargoTypes.push_back(
                r.textValue(cargo[k], ContentReader::Item(path + "/cargoTypes", k)));
        out.trailers.push_back(std::move(t));
    }
    return out;
}

const TruckModels::Model* TruckModels::find(const std::string& name) const {
    for (const Model& m : models)
        if (m.name == name) return &m;
    return nullptr;
}

hw::Template TruckModels::recipe(const Model& model) const {
    return hw::Template{
        model.name, [model, trailers = trailers](hw::GameObject& root) {
            root.setTag("Player");
            root.addComponent<hw::Rigidbody>().setMass(model.mass);
            auto& vc = root.addComponent<hw::VehicleController>();
            // A car of the traffic gives way in a crash: it is shoved, the truck slowed.
            vc.givesWay = [](const hw::Collision& hit) {
                return hit.gameObject && hit.gameObject->compareTag("TrafficCar");
            };
            const hw::Vec3 size = model.bodySize;
            const float half = 0.5f * size.z;

            // The cab and chassis: one collider tagged "Player" for triggers and hits.
            hw::GameObject& body =
                Part(root, "Body", {0.f, Clearance + 0.5f * size.y - ComHeight, 0.f});
            body.setTag("Player");
            const float lift = ColliderBottom - Clearance;
            auto& box = body.addComponent<hw::BoxCollider>();
            box.setSize({size.x, size.y - lift, size.z});
            box.setCenter({0.f, 0.5f * lift, 0.f});
            box.setFilter(TrafficFilter::Player());
            Box(Part(body, "Cab", {0.f, 0.1f * size.y, half - 0.5f * CabLength}),
                {size.x, 0.8f * size.y, CabLength}, model.colour);
            Box(Part(body, "Chassis", {0.f, -0.4f * size.y, 0.f}),
                {size.x * 0.9f, 0.2f * size.y, size.z}, hw::Vec3(0.15f));
            Box(Part(body, "Windscreen", {0.f, 0.3f * size.y, half + 0.01f}),
                {size.x * 0.85f, 0.3f * size.y, 0.05f}, hw::Vec3(0.25f, 0.35f, 0.45f));

            // Wheels hang with the suspension out; the spring's rest sag lifts them.
            const float hubY =
                WheelRadius - ComHeight - hw::Suspension::RestSag(vc.suspensionFrequency);
            const float x = 0.5f * size.x - 0.25f;
            const float front = FrontAxle(size), rear = RearAxle(size);
            auto wheel = [&](const char* name, float side, float z, bool steers) {
                vc.addWheel(WheelVisual(root, name, {side, hubY, z}, 0.45f), WheelRadius, steers,
                            !steers);
            };
            wheel("Wheel FL", -x, front, true);
            wheel("Wheel FR", x, front, true);
            wheel("Wheel RL", -x, rear, false);
            wheel("Wheel RR", x, rear, false);
            if (model.twinRearAxle) {
                wheel("Wheel RL2", -x, rear - 1.35f, false);
                wheel("Wheel RR2", x, rear - 1.35f, false);
            }
            AddLights(root, size, half + 0.05f);
            // The fifth wheel sits over the rear axle; trailers reach back from there.
            for (const Trailer& t : trailers)
                AddTrailer(root, vc, t, size, rear + 0.5f);
        }};
}

void TruckModels::drawPictures(const ContentContainer& content, hw::PictureBook& book) const {
    for (const auto& truck : content.trucksContent) {
        const Model* model = find(truck.prefab.name);
        if (!model) continue;
        hw::VehicleDrawing d;
        d.colour = model->colour;
        d.size = model->bodySize;
        d.cabLength = CabLength;
        d.clearance = Clearance;
        d.wheelRadius = WheelRadius;
        d.frontAxle = FrontAxle(model->bodySize);
        d.rearAxle = RearAxle(model->bodySize);
        d.rearAxles = model->twinRearAxle ? 2 : 1;
        if (!truck.icon.empty()) book.add(truck.icon, d);
        d.view = hw::VehicleDrawing::View::Dashboard;
        if (!truck.cabin.empty()) book.add(truck.cabin, d);
    }
}

void TruckModels::fill(ContentContainer& content) const {
    for (size_t i = 0; i < content.trucksContent.size(); ++i) {
        auto& truck = content.trucksContent[i];
        const Model* model = find(truck.prefab.name);
        if (!model)
            throw ContentError("trucks.json: /trucksContent/" + std::to_string(i) +
                               "/model names no model of truckmodels.json: '" + truck.prefab.name +
                               "'");
        truck.prefab = recipe(*model);
    }
}

}  // namespace haulway

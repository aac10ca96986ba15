/*
 * Reads the traffic description from JSON, checks it, and builds the car objects, their meshes and
 * lamps, and the manager with its trigger sphere. Load hands the parsed file to Read, which throws
 * at the first bad entry; build then makes the manager and the sphere and calls buildCar for each
 * entry of the pool. Models are read before the pool, because a car refers to its model by name
 * and buildCar relies on that name being found. Heights are reckoned from the road and then
 * lowered by OriginHeight, since a car's origin rides above the road.
 */
#include "game/traffic/TrafficCars.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshFactory.h"
#include "engine/scene/MeshRenderer.h"
#include "game/base/ContentFile.h"
#include "game/traffic/AI.h"
#include "game/traffic/CarLamps.h"
#include "game/traffic/TrafficCollider.h"
#include "game/traffic/TrafficFilter.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/TrafficWheelRotator.h"

namespace haulway {
namespace {

constexpr float Clearance = 0.22f;       // from the road to the underside of the body
constexpr float ColliderBottom = 0.15f;  // above the road
// The collider reaches at least this high above the road, so that the look-ahead
// ray of a car behind (1 m over its origin) meets even a low car.
constexpr float ColliderTop = 1.85f;
constexpr float TyreWidth = 0.22f;
const hw::Vec3 Glass(0.12f, 0.15f, 0.2f);
const hw::Vec3 Trim(0.08f);

hw::Mat4 At(const hw::Vec3& p) {
    return glm::translate(hw::Mat4(1.f), p);
}

// The underside of the body in the car's own space, where the road lies at -OriginHeight: 0.22 -
// 0.5 = -0.28.
float Bottom() {
    return Clearance - TrafficCars::OriginHeight;
}

// The body in white, so that the renderer's colour paints it; glass and trim dark.
hw::MeshData BodyMesh(const TrafficCars::Model& m) {
    hw::MeshData mesh;
    const hw::Vec3 b = m.bodySize, c = m.cabinSize;
    const float bodyY = Bottom() + 0.5f * b.y;
    mesh.append(hw::MeshFactory::Box(b, hw::Vec3(1.f)), At({0.f, bodyY, 0.f}));
    // The cabin stands on top of the body. With the default sizes its centre is at -0.28 + 0.7 +
    // 0.3 = 0.72, which is 1.22 m above the road.
    const float cabinY = Bottom() + b.y + 0.5f * c.y;
    mesh.append(hw::MeshFactory::Box(c, hw::Vec3(0.95f)), At({0.f, cabinY, m.cabinOffset}));
    // A band of glass around the cabin under its roof.
    mesh.append(hw::MeshFactory::Box({c.x + 0.02f, 0.6f * c.y, c.z * 0.9f + 0.04f}, Glass),
                At({0.f, cabinY + 0.05f * c.y, m.cabinOffset}));
    // The strips are centred on the end faces of the body, so half of their 0.12 m depth stands
    // out. They reach 6 cm past each end of the collider, which takes its length from the body
    // alone.
    for (float end : {-1.f, 1.f})
        mesh.append(hw::MeshFactory::Box({b.x + 0.04f, 0.18f, 0.12f}, Trim),
                    At({0.f, Bottom() + 0.15f, end * 0.5f * b.z}));
    return mesh;
}

// Lamps at the corners of the body: white ahead, red behind.
void AddLamps(hw::GameObject& car, const TrafficCars::Model& m, CarLamps& lamps) {
    hw::Engine& engine = car.engine();
    hw::GameObject& group = engine.createObject("Lamps", &car.transform());
    const float y = Bottom() + 0.7f * m.bodySize.y;
    for (float end : {1.f, -1.f})
        for (float side : {-1.f, 1.f}) {
            hw::GameObject& lamp =
                engine.createObject(end > 0.f ? "Head" : "Tail", &group.transform());
            // The lamp's centre lies 1 cm beyond the end face and its box is 4 cm deep, so 3 cm
            // stand out and 1 cm is sunk in the body. On a body 1.8 m wide the lamps sit 0.65 m
            // from the middle.
            lamp.transform().setLocalPosition(
                {side * (0.5f * m.bodySize.x - 0.25f), y, end * (0.5f * m.bodySize.z + 0.01f)});
            const hw::Vec3 colour =
                end > 0.f ? hw::Vec3(1.f, 0.97f, 0.85f) : hw::Vec3(0.9f, 0.05f, 0.04f);
            auto& r = lamp.addComponent<hw::MeshRenderer>(hw::MeshRenderer::Shape::Box,
                                                          hw::Vec3(0.34f, 0.14f, 0.04f), colour);
            lamps.lamps.emplace_back(&r);
        }
    // One spot light on the centre line stands for both head lamps. It hangs from the car itself
    // and not from the "Lamps" group, so switching that group off would not reach it.
    hw::GameObject& beam = engine.createObject("Beam", &car.transform());
    beam.transform().setLocalPosition({0.f, y, 0.5f * m.bodySize.z + 0.1f});
    beam.transform().setLocalRotation(hw::math::Euler(7.f, 0.f, 0.f));
    auto& light = beam.addComponent<hw::LightSource>(hw::LightSource::Type::Spot,
                                                     hw::Vec3(1.f, 0.95f, 0.82f), 1.3f, 30.f);
    light.spotAngle = 55.f;
    lamps.beams.emplace_back(&light);
}

void AddWheels(hw::GameObject& car, const TrafficCars::Model& m) {
    hw::Engine& engine = car.engine();
    // Sets the tyre's outer face 2 cm inside the side of the body: for a width of 1.8 the centre
    // is at 0.77 and the face at 0.88, against 0.9.
    const float x = 0.5f * m.bodySize.x - 0.5f * TyreWidth - 0.02f;
    // Leaves 0.45 m from the tyre's edge to the end of the body. A body 4.5 m long with wheels of
    // 0.32 gives 1.48.
    const float z = 0.5f * m.bodySize.z - m.wheelRadius - 0.45f;
    // The hub is one wheel radius above the road, so the tyre just touches it: 0.32 - 0.5 = -0.18
    // in the car's space.
    const float hubY = m.wheelRadius - TrafficCars::OriginHeight;
    for (float along : {1.f, -1.f})
        for (float side : {-1.f, 1.f}) {
            const bool right = side > 0.f;
            const std::string name =
                std::string("Wheel ") + (along > 0.f ? "F" : "R") + (right ? "R" : "L");
            hw::GameObject& wheel = engine.createObject(name, &car.transform());
            wheel.transform().setLocalPosition({side * x, hubY, along * z});
            // A right wheel is a left one turned about: it spins the other way round its axle.
            if (right) wheel.transform().setLocalRotation(hw::math::Euler(0.f, 180.f, 0.f));
            wheel.addComponent<TrafficWheelRotator>().isRightWheel = right;
            hw::GameObject& tyre = engine.createObject("Tyre", &wheel.transform());
            // The cylinder's axis is its y, where TyreWidth goes below, so a quarter turn about z
            // lays it along the axle. The wheel object above keeps its own rotation free of this
            // turn.
            tyre.transform().setLocalRotation(hw::math::Euler(0.f, 0.f, 90.f));
            tyre.addComponent<hw::MeshRenderer>(
                hw::MeshRenderer::Shape::Cylinder,
                hw::Vec3(2.f * m.wheelRadius, TyreWidth, 2.f * m.wheelRadius), hw::Vec3(0.07f));
            hw::GameObject& hub = engine.createObject("Hub", &tyre.transform());
            // The hub is a child of the tyre, so its y offset runs along the axle and puts it on
            // one face. The half turn of the right wheels brings theirs to the opposite side from
            // the left ones.
            hub.transform().setLocalPosition({0.f, 0.5f * TyreWidth + 0.005f, 0.f});
            // Four times as long as it is wide, so the turning of the wheel can be seen; a round
            // hub of one colour would look the same at each angle.
            hub.addComponent<hw::MeshRenderer>(
                hw::MeshRenderer::Shape::Cylinder,
                hw::Vec3(m.wheelRadius, 0.01f, 0.25f * m.wheelRadius), hw::Vec3(0.6f));
        }
}

// The test is written as a negation so that NaN, which fails each comparison, is refused as well.
// The message prints the limit as an integer, so `most` should be a whole number.
void CheckPositive(float v, const std::string& file, const std::string& at, float most) {
    if (!(v > 0.f && v <= most))
        throw ContentError(file + ": " + at + " should be a number above 0 and at most " +
                           std::to_string(static_cast<int>(most)));
}

// Each side may be at most 10 m. The index ends the path in the message, so a bad length of the
// first model's body is reported at /models/0/bodySize/2.
void CheckSize(const hw::Vec3& v, const std::string& file, const std::string& at) {
    for (int i = 0; i < 3; ++i)
        CheckPositive(v[i], file, at + "/" + std::to_string(i), 10.f);
}

}  // namespace

// Read passes this table to ContentFile::Fill to fill a Model from its JSON entry. The error paths
// in Read spell the same names by hand, so a renamed field has to change in both places.
const hw::ExposedType& TrafficCars::Model::Exposed() {
    static const auto table = hw::Exposure<Model>("TrafficCars.Model")
                                  .field("name", &Model::name)
                                  .field("bodySize", &Model::bodySize)
                                  .field("cabinSize", &Model::cabinSize)
                                  .field("cabinOffset", &Model::cabinOffset)
                                  .field("wheelRadius", &Model::wheelRadius)
                                  .field("citySpeed", &Model::citySpeed)
                                  .field("highWaySpeed", &Model::highWaySpeed);
    return table;
}

const hw::ExposedType& TrafficCars::Car::Exposed() {
    static const auto table = hw::Exposure<Car>("TrafficCars.Car")
                                  .field("model", &Car::model)
                                  .field("colour", &Car::colour);
    return table;
}

TrafficCars TrafficCars::Load(const std::string& file) {
    return Read(ContentFile::Load(file), file);
}

TrafficCars TrafficCars::Read(const hw::Json& json, const std::string& file) {
    TrafficCars out;
    if (!json.is_object()) throw ContentError(file + ": / should be a record");
    // Pairs each key with the member it fills, so both numbers go through the same test of
    // presence and type. Their ranges are checked after the loop.
    for (auto [key, value] :
         {std::pair{"spawnTime", &out.spawnTime}, std::pair{"sphereRadius", &out.sphereRadius}}) {
        if (!json.contains(key) || !json[key].is_number())
            throw ContentError(file + ": /" + key + " should be a number");
        *value = json[key].get<float>();
    }
    CheckPositive(out.spawnTime, file, "/spawnTime", 60.f);
    CheckPositive(out.sphereRadius, file, "/sphereRadius", 1000.f);
    // Returns a reference into json, so nothing is copied. The presence test comes first because
    // json is const and a lookup cannot add a missing key.
    auto list = [&](const char* key) -> const hw::Json& {
        if (!json.contains(key) || !json[key].is_array() || json[key].empty())
            throw ContentError(file + ": /" + key + " should be a list that is not empty");
        return json[key];
    };
    const hw::Json& models = list("models");
    for (size_t i = 0; i < models.size(); ++i) {
        const std::string at = "/models/" + std::to_string(i);
        Model m;
        ContentFile::Fill(Model::Exposed(), &m, models[i], file, at);
        // m is not in out.models yet, so find sees just the earlier ones, and of two equal names
        // the second is reported. A duplicate could never be used, since find stops at the first
        // match.
        if (m.name.empty() || out.find(m.name))
            throw ContentError(file + ": " + at + "/name should be a name of its own");
        CheckSize(m.bodySize, file, at + "/bodySize");
        CheckSize(m.cabinSize, file, at + "/cabinSize");
        // The cabin may not pass either end of the body: with the default lengths of 2.2 and 4.5,
        // the offset may go from -1.15 to 1.15.
        if (!(std::abs(m.cabinOffset) + 0.5f * m.cabinSize.z <= 0.5f * m.bodySize.z))
            throw ContentError(file + ": " + at + "/cabinOffset should keep the cabin on the body");
        CheckPositive(m.wheelRadius, file, at + "/wheelRadius", 1.f);
        CheckPositive(m.citySpeed, file, at + "/citySpeed", MaxSpeed);
        CheckPositive(m.highWaySpeed, file, at + "/highWaySpeed", MaxSpeed);
        out.models.push_back(std::move(m));
    }
    const hw::Json& pool = list("pool");
    for (size_t i = 0; i < pool.size(); ++i) {
        const std::string at = "/pool/" + std::to_string(i);
        Car c;
        ContentFile::Fill(Car::Exposed(), &c, pool[i], file, at);
        // buildCar dereferences the result of find without a test, and this check is what makes
        // that hold for a pool that was read here.
        if (!out.find(c.model))
            throw ContentError(file + ": " + at + "/model names no model: '" + c.model + "'");
        for (int k = 0; k < 3; ++k)
            if (!(c.colour[k] >= 0.f && c.colour[k] <= 1.f))
                throw ContentError(file + ": " + at + "/colour/" + std::to_string(k) +
                                   " should be from 0 to 1");
        out.pool.push_back(std::move(c));
    }
    return out;
}

// The pointer goes into the models vector, so it lasts until models is changed or the TrafficCars
// is destroyed. Null when no model has the name.
const TrafficCars::Model* TrafficCars::find(const std::string& name) const {
    for (const Model& m : models)
        if (m.name == name) return &m;
    return nullptr;
}

hw::GameObject& TrafficCars::buildCar(hw::Engine& engine, const Car& car,
                                      const std::string& name) const {
    // Precondition: car.model names an entry of models.
    const Model& m = *find(car.model);
    // build calls this inside a batch of its own, so batches nest, and each begin needs its end.
    engine.beginBatch();
    hw::GameObject& o = engine.createObject(name);
    o.setTag("TrafficCar");
    auto& box = o.addComponent<hw::BoxCollider>();
    // The default car is 0.22 + 0.7 + 0.6 = 1.52 m high, so ColliderTop decides. The box is then
    // 1.85 - 0.15 = 1.7 m high with its centre at 0.5 * 2 - 0.5 = 0.5 in the car's space.
    const float top = std::max(ColliderTop, Clearance + m.bodySize.y + m.cabinSize.y);
    box.setSize({m.bodySize.x, top - ColliderBottom, m.bodySize.z});
    box.setCenter({0.f, 0.5f * (top + ColliderBottom) - OriginHeight, 0.f});
    box.setFilter(TrafficFilter::Car());
    auto& body = o.addComponent<hw::Rigidbody>();
    body.setMass(1300.f);
    body.setKinematic(true);  // placed by its driver; pushes what it meets
    AI& ai = o.addComponent<AI>();
    ai.citySpeed = m.citySpeed;
    ai.highWaySpeed = m.highWaySpeed;
    ai.doesAnimations = false;  // cars play no clips
    ai.dontBackTrack = true;
    // Being static, the map keeps its meshes for the rest of the program, across scenes. Cars with
    // the same key share one mesh and differ by the renderer's colour.
    static std::map<std::string, std::shared_ptr<const hw::MeshData>> meshes;
    auto& mesh = meshes[m.name + std::to_string(m.bodySize.z) + std::to_string(m.cabinSize.z)];
    if (!mesh) mesh = std::make_shared<const hw::MeshData>(BodyMesh(m));
    o.addComponent<hw::MeshRenderer>(mesh, car.colour);
    AddWheels(o, m);
    // The CarLamps component is made first, as AddLamps fills its lists with the renderers and the
    // light it creates.
    AddLamps(o, m, o.addComponent<CarLamps>());
    o.setActive(false);  // in the pool until spawned
    engine.endBatch();
    return o;
}

TrafficManager& TrafficCars::build(hw::Engine& engine) const {
    engine.beginBatch();
    hw::GameObject& root = engine.createObject("TrafficManager");
    TrafficManager& tm = root.addComponent<TrafficManager>();
    tm.spawnTime = spawnTime;
    hw::GameObject& s = engine.createObject("TrafficSphere");
    auto& sphere = s.addComponent<hw::SphereCollider>();
    sphere.setTrigger(true);
    sphere.setRadius(sphereRadius);
    sphere.setFilter(TrafficFilter::Sphere());
    // TrafficCollider looks up the SphereCollider on its own object, in Awake among other places,
    // so the sphere is added before it.
    s.addComponent<TrafficCollider>();
    tm.trafficCollider = &sphere;
    // One object for each entry, in the order of the file, so a model listed twice gives two cars.
    // Names are padded to two digits: TrafficCar09, then TrafficCar10.
    for (size_t i = 0; i < pool.size(); ++i)
        tm.carPool.emplace_back(&buildCar(
            engine, pool[i], "TrafficCar" + std::string(i < 10 ? "0" : "") + std::to_string(i)));
    engine.endBatch();
    return tm;
}

}  // namespace haulway

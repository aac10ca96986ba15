#pragma once

#include <string>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Math.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace haulway {

class TrafficManager;

// The traffic of the content (assets/traffic.json): the car models, the pool of
// cars with their colours, the spawn interval and the sphere's first size.
struct TrafficCars {
    // Speeds are metres per second; the town ones stay under the speed limit of
    // 61 on the speedometer (20.3 m/s), the highway ones near it.
    struct Model {
        std::string name;
        hw::Vec3 bodySize{1.8f, 0.7f, 4.5f};  // the lower body, width, height, length
        hw::Vec3 cabinSize{1.6f, 0.6f, 2.2f};
        float cabinOffset = 0.f;  // of the cabin's centre along the body, forwards positive
        float wheelRadius = 0.32f;
        float citySpeed = 9.f;
        float highWaySpeed = 19.f;

        static const hw::ExposedType& Exposed();
    };
    struct Car {
        std::string model;
        hw::Vec3 colour{1.f};

        static const hw::ExposedType& Exposed();
    };
    // The car's origin rides this high above the road, as the lane waypoints do.
    static constexpr float OriginHeight = 0.5f;
    static constexpr float MaxSpeed = 30.f;

    float spawnTime = 3.f;
    float sphereRadius = 150.f;
    std::vector<Model> models;
    std::vector<Car> pool;

    // Reads and checks the file; a bad entry throws a ContentError naming its path.
    static TrafficCars Load(const std::string& fileName = "traffic.json");
    // Checks the file's JSON, as Load does.
    static TrafficCars Read(const hw::Json& json, const std::string& fileName = "traffic.json");
    const Model* find(const std::string& name) const;

    // Builds one car of the pool, inactive, tagged "TrafficCar".
    hw::GameObject& buildCar(hw::Engine& engine, const Car& car, const std::string& name) const;
    // The manager with its pool and the traffic sphere of a driving scene.
    TrafficManager& build(hw::Engine& engine) const;
};

}  // namespace haulway

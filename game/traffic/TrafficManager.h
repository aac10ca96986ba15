#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/ISingleton.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Traffic around the player's truck from a fixed pool of cars: waypoints that
// come into the traffic sphere ahead of the truck are kept as recent spawn
// points; at most once per `spawnTime` a free pooled car is placed at one of them
// that lies at least 130 m from the truck, and sent to its first next waypoint.
// Cars that leave the sphere, drift far from the truck or end up far above or
// below it go back to the pool. City or highway rules set the cars' default
// speeds and the sphere's size.
class TrafficManager : public hw::Behaviour, public ISingleton {
  public:
    static constexpr float CityRadius = 150.f;
    static constexpr float HighwayRadius = 250.f;
    static constexpr float AheadShare = 0.8f;    // of the radius, from the truck to the centre
    static constexpr float RecordBeyond = 50.f;  // from the centre, for a spawn point
    static constexpr float SpawnClearance = 130.f;
    static constexpr float SpawnLift = 2.f;
    static constexpr float KeepShare = 1.2f;   // of the radius, from the truck
    static constexpr float KeepHeight = 10.f;  // metres above or below the truck
    static constexpr int MaxSpawnPoints = 9;
    static constexpr int UnhideSteps = 10;
    static constexpr float UnhideStep = 0.15f;

    static RegisteredInstance<TrafficManager> instance;

    std::vector<hw::Handle<hw::GameObject>> carPool;
    float spawnTime = 3.f;
    hw::Handle<hw::SphereCollider> trafficCollider;
    int activeCount = 0;
    // The recent spawn points, oldest first: waypoints, of which the placement counts.
    std::vector<hw::Handle<hw::GameObject>> lastSP;
    hw::Handle<hw::GameObject> _lastSP;
    float _spawnTimer = 2.f;
    bool inCity = true;

    void AddCar(hw::GameObject* tr);
    void SpawnCar(hw::GameObject* tr);
    void RemoveCar(hw::GameObject* car);
    void HideCar(hw::GameObject* car);
    hw::Routine UnhideCar(hw::Handle<hw::GameObject> car);
    void UpdateSpeeds(bool inCityNow);
    void ClearTraffic();
    hw::GameObject* FindClosestSP();
    void singleton() override;

    // The player's truck once the drive is set up; null before and after.
    static hw::GameObject* Truck();
    // The active cars of the pool, in pool order.
    std::vector<hw::GameObject*> activeCars() const;

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { singleton(); }
    void Update() override;

  private:
    std::vector<float> lastDistance_;  // each pooled car's distance from the truck last frame
};

}  // namespace haulway

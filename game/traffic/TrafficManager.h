#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/ISingleton.h"
#include "game/base/RegisteredInstance.h"
#include "game/traffic/TrafficTally.h"

namespace haulway {

// Traffic around the player's truck from a fixed pool of cars: waypoints that
// come into the traffic sphere ahead of the truck are kept as recent spawn
// points. At most once per `spawnTime` a free pooled car is placed on the road at a
// waypoint the sphere holds where the player will see it come and the pool will keep
// it: at least 130 m from the truck, ahead of it, on a stretch of lane no other car
// is on, and where at its pace it stays inside the sphere and within reach of the
// truck for a while; it is sent to the waypoint's first next waypoint. Cars that
// leave the sphere, drift far from the truck or end up far above or below it go back
// to the pool. City or highway rules set the cars' default speeds and the sphere's
// size.
class TrafficManager : public hw::Behaviour, public ISingleton {
  public:
    static constexpr float CityRadius = 150.f;
    static constexpr float HighwayRadius = 250.f;
    static constexpr float AheadShare = 0.8f;    // of the radius, from the truck to the centre
    static constexpr float RecordBeyond = 50.f;  // from the centre, for a spawn point
    static constexpr float SpawnClearance = 130.f;
    // A spawn point lies within this many degrees of the truck's heading.
    static constexpr float AheadAngle = 70.f;
    // A car starts where it stays in the sphere and within reach of the truck for this
    // long, at its pace and the truck's.
    static constexpr float KeepSeconds = 6.f;
    // No car starts within this many metres of another one, nor of the waypoint it
    // heads for.
    static constexpr float OccupiedGap = 12.f;
    // After a search that found nowhere to start a car, the next waits this long.
    static constexpr float RetrySeconds = 0.25f;
    // Waypoints a search weighs at most, drawn at random.
    static constexpr int SpawnTries = 12;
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
    // What the traffic did since the manager started.
    const TrafficTally& tally() const { return tally_; }
    // The active cars of the pool, in pool order.
    std::vector<hw::GameObject*> activeCars() const;
    // Whether a car driving at `pace` may start at the waypoint `tr` now (the rules of
    // SpawnCar but the timer and the pool); `truck` is the player's truck.
    bool fitsSpawn(const hw::GameObject& tr, float pace, const hw::GameObject& truck) const;
    // A waypoint the sphere holds where a car driving at `pace` may start now, drawn at
    // random; null if none of the draws suits.
    hw::GameObject* pickSpawnPoint(float pace);

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { singleton(); }
    void Update() override;

  private:
    hw::GameObject* firstFreeCar() const;
    // Where the car stands on the road below the waypoint (its own height if nothing is
    // below: a lane rides at a car's height).
    hw::Vec3 onTheRoad(const hw::Vec3& at);

    std::vector<float> lastDistance_;  // each pooled car's distance from the truck last frame
    std::vector<hw::GameObject*> candidates_;
    TrafficTally tally_;
    float retryTimer_ = 0.f;
};

}  // namespace haulway

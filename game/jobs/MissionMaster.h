#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/base/ISingleton.h"
#include "game/base/RegisteredInstance.h"

namespace hw {
class Random;
}

namespace haulway {

class City;
class Mission;
class MissionPoint;
class Road;
class TargetArrow;

// Runs a cargo job from offer to payment: makes the offers at a mission point,
// shows the job screens, starts the job with its trailer and arrow, measures
// the road left to drive, pays on delivery and charges a cancellation.
class MissionMaster : public hw::Behaviour, public ISingleton {
  public:
    static RegisteredInstance<MissionMaster> instance;

    bool inMission = false;
    // The point at which the job screen was last opened; the job slots hold its offers.
    hw::Handle<MissionPoint> currentMission;
    hw::Handle<hw::GameObject> selectMissionScreen;
    hw::Handle<hw::GameObject> currentMissionScreen;
    std::vector<hw::Handle<hw::Text>> cityNameText;
    std::vector<hw::Handle<hw::Text>> rewardText;
    std::vector<hw::Handle<hw::Text>> cargoText;
    std::vector<hw::Handle<hw::Text>> distText;
    hw::Handle<hw::Text> curCityNameText;
    hw::Handle<hw::Text> curRewardText;
    hw::Handle<hw::Text> curCargoText;
    hw::Handle<hw::Text> curDistText;
    hw::Handle<TargetArrow> targetArrow;
    // Not owned: the roads live in the tiles master and never change after the world is built.
    Road* missionRoad = nullptr;
    bool inverse = false;

    void ShowMissionScreen(bool rand);
    // Takes the job in slot `i`; false (with a log line) when the slot is not a
    // job of this world, as in a damaged save.
    bool StartMission(int i);
    void WinMission();
    void CancelMission();
    void AddTrailer();
    void RemoveTrailer();
    void UpdateArrowRotation();
    void UpdateMissionsInfo();
    hw::Routine ShowMissionPoints();
    void RandomizeMissions(MissionPoint& mp);
    // The road distance left to the running job's delivery point, in kilometres.
    float DistanceCounter();
    void singleton() override;

    // The running job's slot, or null while no job runs.
    Mission* runningJob() const;
    // A job's reward: 480 to 660 a kilometre, drawn, and 500 per capacity level,
    // rounded halves to even.
    static int RandomReward(float km, int capacity, hw::Random& random);
    // The cash a cancellation takes (positive), rounded halves to even.
    static int Penalty(int reward);

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { singleton(); }
    void OnDestroy() override;

  private:
    // Hears the world's pieces: a shown piece re-aims the arrow, a city asks for its
    // mission points (City::CheckMissionPoints).
    void listen();
    // Shows every mission point of `city` with its label while no job runs; during a
    // job hides all but the delivery point, and that point's label.
    void ShowMissionPointsOf(City& city);
    bool listening_ = false;

    // The metres of the job's own road from the truck, where the job's road
    // decides them: on one of its tiles or in its start city; none elsewhere.
    bool distanceOnJobRoad(const Mission& job, const hw::Vec3& truck, float& metres) const;
    hw::GameObject* routeExit(const Mission& job) const;
    void RandomizeMissionsAt(int city, int point);
};

}  // namespace haulway

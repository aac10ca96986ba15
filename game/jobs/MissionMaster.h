#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/base/ISingleton.h"
#include "game/base/JobServices.h"
#include "game/base/RegisteredInstance.h"
#include "game/jobs/JobGuide.h"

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
// shows the job screens, starts the job with its trailer, pays on delivery and
// charges a cancellation. The job guide (JobGuide) aims the arrow and measures the
// road left to drive.
class MissionMaster : public hw::Behaviour, public ISingleton, public JobServices {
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
    // Shows the arrow along the running job's way, or hides it while no job runs.
    void UpdateArrowRotation();
    void UpdateMissionsInfo();
    hw::Routine ShowMissionPoints();
    // Fills the job slots with jobs from `mp` to the neighbours a road joins its city
    // to; with no such neighbour the slots hold no job.
    void RandomizeMissions(MissionPoint& mp);
    // The road distance left to the running job's delivery point, in kilometres, along
    // the way the arrow shows.
    float DistanceCounter();
    void singleton() override;

    // The running job's slot, or null while no job runs.
    Mission* runningJob() const override;
    hw::GameObject& pointObject(const MissionPoint& point) const override;
    hw::GameObject* pointLabel(const MissionPoint& point) const override;
    // The way to the running job's delivery point as the truck stands now.
    JobGuide guide() const;
    // A job's reward: 480 to 660 a kilometre, drawn, and 500 per capacity level,
    // rounded halves to even.
    static int RandomReward(float km, int capacity, hw::Random& random);
    // The cash a cancellation takes (positive), rounded halves to even.
    static int Penalty(int reward);

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { singleton(); }
    // The arrow follows the way as the truck drives, so that it never shows another
    // way than the panel counts.
    void Update() override { UpdateArrowRotation(); }

  private:
    // The world's roads as the guide measures them, made once for the world it meets.
    mutable std::optional<RoadRoute::Map> roads_;
    // The guide is made once a frame for the truck where it stands: the arrow and the
    // destination panel both ask for it.
    struct GuideKey {
        int64_t frame = -1;
        const void* city = nullptr;
        const void* tile = nullptr;
        const Mission* job = nullptr;
        const void* point = nullptr;  // the job's delivery point
        hw::Vec3 truck{0.f};
        bool operator==(const GuideKey&) const = default;
    };
    mutable GuideKey guideKey_;
    mutable std::optional<JobGuide> guide_;
    // Hears the world's pieces: a shown piece re-aims the arrow.
    void listen();
    bool listening_ = false;

    // A job ended: the points of the truck's city come back, and one the truck stands
    // in asks again only once the truck has left it.
    void pointsBack();
    // Whether a job can be offered at `mp`: a road joins its city to a neighbour.
    static bool CanOffer(const MissionPoint& mp);
    void RandomizeMissionsAt(int city, int point);
};

}  // namespace haulway

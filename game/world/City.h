#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/save/DataContainer.h"
#include "game/world/Connector.h"

namespace hw {
class BoxCollider;
}

namespace haulway {

class MissionPoint;

// One city piece of the streamed world, on the piece's root object. It hides
// itself before its first frame; the tiles master shows, moves and hides it.
class City : public hw::Behaviour {
  public:
    DataContainer::Location location = DataContainer::Location::LYON;
    std::vector<hw::Handle<Connector>> connectors;
    hw::Handle<hw::GameObject> spawnPoint;
    std::vector<hw::Handle<MissionPoint>> missionPoints;
    std::vector<hw::Handle<City>> neighbors;
    hw::Handle<hw::GameObject> mapPoint;
    std::vector<hw::Handle<hw::GameObject>> meshes;
    hw::Template cityBlockPrefab;
    hw::Handle<hw::GameObject> cityBlockTransform;
    hw::Handle<hw::GameObject> cityBlock;
    bool active = false;

    void Activate();
    void Deactivate();
    // Shows every mission point with its label while no job runs; during a job hides
    // all but the delivery point, and that point's label.
    void CheckMissionPoints();

    // The city's trigger volume (a box on its root).
    hw::BoxCollider* trigger() const;

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;
};

}  // namespace haulway

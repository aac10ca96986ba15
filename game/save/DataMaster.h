#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/save/BaseDataContainer.h"

namespace haulway {

// Drives the life cycle of a scene's data containers: initialises them when
// created, loads them when enabled, updates them each frame, saves them when
// disabled (which includes the scene's unload and the application's exit).
class DataMaster : public hw::Behaviour {
  public:
    DataMaster() = default;
    explicit DataMaster(std::vector<BaseDataContainer*> containers)
        : dataContainers(std::move(containers)) {}

    // Not owned: the containers are process-wide and outlive every scene.
    std::vector<BaseDataContainer*> dataContainers;

    void initializeContainers();
    void loadData();
    void saveData();
    void updateContainers();

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { initializeContainers(); }
    void OnEnable() override { loadData(); }
    void Update() override { updateContainers(); }
    void OnDisable() override { saveData(); }
};

}  // namespace haulway

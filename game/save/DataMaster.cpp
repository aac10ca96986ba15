/*
 * Passes each life-cycle step of a scene on to the listed containers in list order, so a container
 * that relies on another one's registration or loaded values must stand after it.
 */
#include "game/save/DataMaster.h"

#include "engine/core/Log.h"

namespace haulway {

void DataMaster::initializeContainers() {
    // Only this step reports an empty list; in the others the loop just runs zero times.
    if (dataContainers.empty()) {
        hw::Log::Error("Data containers array is null");
        return;
    }
    for (auto* c : dataContainers)
        c->initializeContainer();
}

void DataMaster::loadData() {
    // An exception from one container ends the loop, leaving those after it unloaded.
    for (auto* c : dataContainers)
        c->loadContainer();
}

void DataMaster::saveData() {
    for (auto* c : dataContainers)
        c->saveContainer();
}

void DataMaster::updateContainers() {
    for (auto* c : dataContainers)
        c->updateEditor();
}

const hw::ExposedType& DataMaster::Exposed() {
    static const auto table =
        hw::Exposure<DataMaster>("DataMaster")
            .property("dataContainers",
                      [](const DataMaster& m) { return static_cast<int>(m.dataContainers.size()); })
            .operation("loadData", &DataMaster::loadData)
            .operation("saveData", &DataMaster::saveData);
    return table;
}

}  // namespace haulway

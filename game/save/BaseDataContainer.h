#pragma once

namespace haulway {

// A data container: a process-wide object that keeps its values across scene
// loads and is driven by the data master of each scene.
class BaseDataContainer {
  public:
    BaseDataContainer() = default;
    BaseDataContainer(const BaseDataContainer&) = delete;
    BaseDataContainer& operator=(const BaseDataContainer&) = delete;
    virtual ~BaseDataContainer() = default;

    // Set up when a scene's data master is created; a container registers itself here.
    virtual void initializeContainer() {}
    // Once per frame.
    virtual void updateEditor() {}
    // Writes the container's data to its store.
    virtual void saveContainer() {}
    // Reads the container's data from its store.
    virtual void loadContainer() {}
    // Creates the store from the current values.
    virtual void createContainerData() {}
};

}  // namespace haulway

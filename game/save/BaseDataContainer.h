#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace haulway {

// A data container: an object of its engine that keeps its values across scene loads
// and is driven by the data master of each scene.
class BaseDataContainer {
  public:
    BaseDataContainer() = default;
    // A container of `engine` (none: a plain set of values, registered nowhere).
    explicit BaseDataContainer(hw::Engine* engine) : engine_(engine) {}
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

    hw::Engine* engine() const { return engine_; }

  protected:
    // Makes `self` its engine's registered C, for as long as it lives.
    template <class C>
    void registerAs(C& self) {
        if (engine_) engine_->services().provide<C>(lifetime_, self);
    }

  private:
    hw::Engine* engine_ = nullptr;
    hw::Lifetime lifetime_;
};

}  // namespace haulway

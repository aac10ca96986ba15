#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace haulway {

// Holds an engine's data container of kind C. The engine's systems outlive every scene,
// so the container keeps its values across scene loads for the engine's whole life.
template <class C>
class ContainerAsset : public hw::EngineSystem {
  public:
    explicit ContainerAsset(hw::Engine& engine) : container_(&engine) {}

    // `engine`'s C, made at first use and set up by `fill`; when `fill` throws the engine
    // stays without one, and the next call tries again.
    template <class Fill>
    static C& Of(hw::Engine& engine, Fill fill) {
        if (auto* held = engine.system<ContainerAsset>()) return held->container_;
        auto made = std::make_unique<ContainerAsset>(engine);
        fill(made->container_);
        return engine.addSystem(std::move(made)).container_;
    }

  private:
    C container_;
};

}  // namespace haulway

/*
 * Finds the Platform of an engine context, or adds one with the default data folder on the first
 * request.
 */
#include "engine/platform/Platform.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace hw {

// The comma expression creates the folder before settings_ loads from it. dataFolder_ must stay
// declared first, since members initialise in declaration order.
Platform::Platform(std::filesystem::path dataFolder)
    : dataFolder_((dataFolder.empty() ? DataFolder::Default("haulway") : std::move(dataFolder))),
      settings_((dataFolder_.ensureExists(), dataFolder_.path() / SettingsFileName)) {}

Platform& Platform::Of(Engine& engine) {
    if (auto* p = engine.system<Platform>()) return *p;
    return engine.addSystem(std::make_unique<Platform>(std::filesystem::path{}));
}

Platform& Platform::Current() {
    Engine* engine = Engine::current();
    if (!engine) throw std::logic_error("no engine context");
    return Of(*engine);
}

}  // namespace hw

#include "engine/platform/Platform.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace hw {

namespace {

// The folder made and taken for this game, what cut-short writes of the settings left
// in it removed: the settings' file is then read.
std::filesystem::path SettingsIn(DataFolder& folder) {
    folder.ensureExists();
    folder.hold();
    folder.removeStaleTemporaries(Platform::SettingsFileName);
    return folder.path() / Platform::SettingsFileName;
}

}  // namespace

Platform::Platform(std::filesystem::path dataFolder)
    : dataFolder_((dataFolder.empty() ? DataFolder::Default("haulway") : std::move(dataFolder))),
      settings_(SettingsIn(dataFolder_)) {}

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

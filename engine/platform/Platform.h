#pragma once

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/StoredSettings.h"

namespace hw {

class Engine;

// The platform services of one engine context: the persistent data folder and
// the stored settings kept in it.
class Platform : public EngineSystem {
  public:
    explicit Platform(std::filesystem::path dataFolder);

    // The platform of the current engine context; created with the default data
    // folder when the context has none yet.
    static Platform& Current();
    static Platform& Of(Engine& engine);

    // The folder, held by this game while the platform lives (DataFolder::hold).
    const DataFolder& dataFolder() const { return dataFolder_; }
    // The persistent data folder as text, without a trailing separator.
    std::string persistentDataPath() const { return dataFolder_.text(); }
    StoredSettings& settings() { return settings_; }

    static constexpr const char* SettingsFileName = "settings.json";

  private:
    DataFolder dataFolder_;
    StoredSettings settings_;
};

}  // namespace hw

#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Exposure.h"
#include "engine/core/Handle.h"

namespace hw {

class AudioSource;
class Engine;

// The listener: owns the backend with the game's clips, the global volume and
// the global pause, and passes each live source's volume and pitch on once a frame.
class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    // The engine's audio, added with the silent backend on first use.
    static AudioSystem& Of(Engine& engine);

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    void endFrame() override;

    static const ExposedType& Exposed();

  private:
    friend class AudioSource;
    void track(AudioSource& source);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Handle<AudioSource>> sources_;
    float volume_ = 1.f;
    bool paused_ = false;
};

}  // namespace hw

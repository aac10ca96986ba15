#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace hw {

// Plays one named clip from its object. Volume and pitch may change while it
// plays; they reach the sound at the end of the frame.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(std::string clip, bool loop = false, float volume = 1.f)
        : clip(std::move(clip)), loop(loop), volume(volume) {}

    std::string clip;
    bool loop = false;
    float volume = 1.f;
    float pitch = 1.f;
    bool playOnAwake = false;

    // Starts the clip from its beginning (again, if it was playing).
    void Play();
    void Stop();
    bool isPlaying() const;

    static const ExposedType& Exposed();

  protected:
    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    friend class AudioSystem;
    AudioBackend::VoiceParams params() const;
    void syncVoice();

    AudioBackend::VoiceId voice_ = 0;
    bool warned_ = false;
};

}  // namespace hw

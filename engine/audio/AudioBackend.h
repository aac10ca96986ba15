#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace hw {

// Where sound goes: a real device or nowhere. Voices are numbered from 1;
// 0 means "no voice".
class AudioBackend {
  public:
    using VoiceId = uint32_t;
    struct VoiceParams {
        float volume = 1.f;
        float pitch = 1.f;  // playback speed: 2 is an octave up and twice as short
        bool loop = false;
    };

    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    // Takes a copy of the clip, known afterwards by its name.
    virtual void addClip(const AudioClip& clip) = 0;
    virtual bool hasClip(const std::string& name) const = 0;
    // 0 when the clip is unknown or no voice is free.
    virtual VoiceId play(const std::string& clip, const VoiceParams& params) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual void setMasterVolume(float volume) = 0;
    virtual void setPaused(bool paused) = 0;
    // Called once a frame with the real time that passed.
    virtual void update(double realSeconds) = 0;
};

}  // namespace hw

#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace hw {

// Plays nothing but keeps time: a voice reads as playing for as long as its
// clip would sound, so headless runs see the same isPlaying as with a device.
class SilentAudioBackend : public AudioBackend {
  public:
    std::string name() const override { return "silent"; }
    void addClip(const AudioClip& clip) override { durations_[clip.name] = clip.seconds(); }
    bool hasClip(const std::string& name) const override { return durations_.count(name) > 0; }
    VoiceId play(const std::string& clip, const VoiceParams& params) override;
    void stop(VoiceId voice) override { voices_.erase(voice); }
    bool isPlaying(VoiceId voice) const override;
    void setParams(VoiceId voice, const VoiceParams& params) override;
    void setMasterVolume(float) override {}
    void setPaused(bool paused) override { paused_ = paused; }
    void update(double realSeconds) override;

  private:
    struct Voice {
        double duration = 0.0;
        double played = 0.0;  // seconds of the clip already played
        VoiceParams params;
    };
    std::map<std::string, double> durations_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    bool paused_ = false;
};

}  // namespace hw

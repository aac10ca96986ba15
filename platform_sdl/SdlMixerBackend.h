#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace hw::platform_sdl {

// Plays the clips through SDL_mixer. Looping voices follow their pitch: an
// effect on their channel resamples the clip as it plays.
class SdlMixerBackend : public AudioBackend {
  public:
    static constexpr int Channels = 32;

    // Null (with a log line) when no device opens, not even SDL's dummy one.
    static std::unique_ptr<SdlMixerBackend> Open();
    ~SdlMixerBackend() override;

    std::string name() const override { return driver_; }
    void addClip(const AudioClip& clip) override;
    bool hasClip(const std::string& name) const override { return clips_.count(name) > 0; }
    VoiceId play(const std::string& clip, const VoiceParams& params) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setParams(VoiceId voice, const VoiceParams& params) override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;
    void update(double) override {}

    class Key {
        friend class SdlMixerBackend;
        Key() = default;
    };
    SdlMixerBackend(Key, int rate, std::string driver);

    // Audio-thread state of one looping channel.
    struct Resampler {
        const std::vector<int16_t>* pcm = nullptr;  // the clip
        double position = 0.0;
        std::atomic<double> step{1.0};
    };

  private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct Clip {
        std::vector<int16_t> pcm;  // mono at the device rate: what the chunk and the resampler read
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };
    int channelOf(VoiceId voice) const;
    void applyVolume(int channel);

    int rate_;
    std::string driver_;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    std::array<VoiceId, Channels> voiceOn_{};
    std::array<float, Channels> volume_{};
    std::array<std::unique_ptr<Resampler>, Channels> resamplers_;
    VoiceId next_ = 1;
    float master_ = 1.f;
    bool paused_ = false;
};

}  // namespace hw::platform_sdl

/*
 * Simulates playback by bookkeeping alone: play looks up the clip's length, and update advances
 * each voice until it is used up and removed. Looping voices stay until stopped.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace hw {

AudioBackend::VoiceId SilentAudioBackend::play(const std::string& clip, const VoiceParams& params) {
    auto it = durations_.find(clip);
    if (it == durations_.end()) return 0;
    VoiceId id = next_++;
    voices_[id] = Voice{it->second, 0.0, params};
    return id;
}

bool SilentAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.params.loop || it->second.played < it->second.duration;
}

void SilentAudioBackend::setParams(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.params = params;
}

void SilentAudioBackend::update(double realSeconds) {
    // Voices keep their position during a pause and still read as playing.
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Progress is in clip seconds, so at pitch 2 a 1.2 s clip ends after 0.6 s.
        v.played += realSeconds * (v.params.pitch > 0.f ? v.params.pitch : 0.f);
        if (!v.params.loop && v.played >= v.duration)
            it = voices_.erase(it);
        else
            ++it;
    }
}

}  // namespace hw

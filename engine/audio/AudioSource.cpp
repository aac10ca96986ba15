/*
 * Ties a component to at most one backend voice, with voice_ at 0 meaning none. Play obtains the
 * voice and registers the source with AudioSystem, whose end of frame calls syncVoice to push
 * volume and pitch or to forget a voice that has ended.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hw {

AudioBackend::VoiceParams AudioSource::params() const {
    // Clamped here rather than in the fields, so a volume of 1.5 plays as 1 and a pitch of 0 as
    // 0.05 while the fields keep what was written.
    return {std::clamp(volume, 0.f, 1.f), std::clamp(pitch, 0.05f, 4.f), loop};
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    AudioSystem& audio = AudioSystem::Of(engine());
    // Gives up the old voice first; otherwise its number would be overwritten and it could no
    // longer be stopped.
    Stop();
    voice_ = audio.backend().play(clip, params());
    if (voice_ == 0 && !warned_) {
        warned_ = true;  // once per source, or a looping caller floods the log
        Log::Warning("AudioSource on " + gameObject().path() + ": cannot play clip '" + clip + "'");
    }
    if (voice_ != 0) audio.track(*this);
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    // Looks the system up without Of, so stopping does not create an audio system.
    if (auto* audio = engine().system<AudioSystem>()) audio->backend().stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (voice_ == 0) return false;
    auto* audio = engine().system<AudioSystem>();
    return audio && audio->backend().isPlaying(voice_);
}

void AudioSource::syncVoice() {
    if (voice_ == 0) return;
    AudioBackend& backend = AudioSystem::Of(engine()).backend();
    if (!backend.isPlaying(voice_)) {
        // Clearing the number here also makes later Stop calls do nothing.
        voice_ = 0;
        return;
    }
    backend.setParams(voice_, params());
}

const ExposedType& AudioSource::Exposed() {
    static const auto type =
        Exposure<AudioSource>("AudioSource")
            .field("clip", &AudioSource::clip)
            .field("loop", &AudioSource::loop)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
            .operation("Play", &AudioSource::Play)
            .operation("Stop", &AudioSource::Stop);
    return type;
}

}  // namespace hw

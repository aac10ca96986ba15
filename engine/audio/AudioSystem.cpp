/*
 * Owns the sound backend and drives it once a frame. Sources enter the list when they start a
 * voice, and endFrame passes their current settings on before moving the backend's time forward.
 * The list holds handles, so a source can be destroyed without telling the system.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClipSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

namespace hw {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
    for (const AudioClip& clip : AudioClipSynth::StandardClips())
        backend_->addClip(clip);
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* a = engine.system<AudioSystem>()) return *a;
    return engine.addSystem(
        std::make_unique<AudioSystem>(engine, std::make_unique<SilentAudioBackend>()));
}

void AudioSystem::setVolume(float volume) {
    // The clamped value is stored and sent, so volume() reports what the backend was given.
    volume_ = std::clamp(volume, 0.f, 1.f);
    backend_->setMasterVolume(volume_);
}

void AudioSystem::setPaused(bool paused) {
    paused_ = paused;
    backend_->setPaused(paused);
}

void AudioSystem::track(AudioSource& source) {
    // A source comes here on each successful Play; a second entry would sync it twice a frame.
    for (auto& h : sources_)
        if (h.get() == &source) return;
    sources_.emplace_back(&source);
}

void AudioSystem::endFrame() {
    // Must precede the loop below, which dereferences each handle unchecked.
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
    for (auto& h : sources_)
        h->syncVoice();
    // Unscaled time keeps sounds at their normal pace when game time is slowed or stopped.
    backend_->update(engine_.time().unscaledDeltaTime);
}

const ExposedType& AudioSystem::Exposed() {
    static const auto type =
        Exposure<AudioSystem>("AudioListener")
            .property(
                "volume", [](const AudioSystem& a) { return a.volume(); },
                [](AudioSystem& a, float v) { a.setVolume(v); })
            .property(
                "pause", [](const AudioSystem& a) { return a.paused(); },
                [](AudioSystem& a, bool p) { a.setPaused(p); })
            .property("backend", [](const AudioSystem& a) { return a.backend().name(); });
    return type;
}

}  // namespace hw

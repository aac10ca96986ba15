/*
 * Keeps each clip as 16-bit mono at the mixer's rate and plays it on one of a fixed set of mixer
 * channels. A voice is a growing number noted against the channel it plays on, and later calls
 * find the channel by searching for that number. Looped voices also get a channel effect, run as
 * SDL mixes, which shares the clip's samples and an atomic step with the calling code. Clips must
 * be added before they can be played.
 */
#include "platform_sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace hw::platform_sdl {
namespace {

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // allowed_changes 0: SDL converts to the device, so clips stay 16-bit mono (the
    // game's sounds come from nowhere in particular).
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 1024, nullptr, 0) == 0) return true;
    // SDL picks its driver when the subsystem starts, so it is shut down here to let a second try
    // honour a changed driver hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Channel effect: overwrites the chunk's sound with the clip read at `step`
// samples per output sample, wrapping round, so pitch changes as it plays.
void resample(int, void* stream, int len, void* udata) {
    auto* r = static_cast<SdlMixerBackend::Resampler*>(udata);
    auto* out = static_cast<int16_t*>(stream);
    const int frames = len / static_cast<int>(sizeof(int16_t));
    const auto& s = *r->pcm;
    const size_t count = s.size();
    const double n = static_cast<double>(count);
    // Read once per buffer, so a new pitch is heard from the next buffer on.
    const double step = r->step.load();
    for (int i = 0; i < frames; ++i) {
        const auto i0 = static_cast<size_t>(r->position);
        // The last sample blends into the first, which keeps the loop's seam smooth. With 4
        // samples and a step of 1.5 the positions run 0, 1.5, 3, then 4.5 wrapped to 0.5.
        const size_t i1 = i0 + 1 < count ? i0 + 1 : 0;
        const float t = static_cast<float>(r->position - static_cast<double>(i0));
        const float a = s[i0], b = s[i1];
        out[i] = static_cast<int16_t>(std::clamp(a + (b - a) * t, -32767.f, 32767.f));
        r->position += step;
        while (r->position >= n)
            r->position -= n;
    }
}

}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
    bool ok = openDevice();
    if (!ok) {
        // No sound card (servers, containers): SDL's dummy driver still mixes.
        Log::Info(std::string("No sound device (") + Mix_GetError() + "); using the dummy driver");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = openDevice();
    }
    if (!ok) {
        Log::Warning(std::string("Audio cannot start: ") + Mix_GetError());
        return nullptr;
    }
    int rate = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(Channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("Audio: SDL_mixer on ") + (driver ? driver : "?"));
    return std::make_unique<SdlMixerBackend>(Key{}, rate,
                                             std::string("sdl_mixer/") + (driver ? driver : "?"));
}

SdlMixerBackend::SdlMixerBackend(Key, int rate, std::string driver)
    : rate_(rate), driver_(std::move(driver)) {}

SdlMixerBackend::~SdlMixerBackend() {
    // Channels stop and lose their effects first, since those read the clips and resamplers freed
    // afterwards; chunks go before the device closes.
    Mix_HaltChannel(-1);
    for (int ch = 0; ch < Channels; ++ch)
        Mix_UnregisterAllEffects(ch);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::addClip(const AudioClip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0) return;
    auto c = std::make_unique<Clip>();
    // Linear resampling to the device rate is plenty for synthesized sounds.
    const double ratio = static_cast<double>(clip.sampleRate) / rate_;
    // A 100-sample clip at 22050 Hz on a 44100 Hz device has ratio 0.5 and gives 200 frames; frame
    // 3 reads position 1.5, midway between samples 1 and 2. The final frame holds the last sample.
    const auto frames = static_cast<size_t>(clip.samples.size() / ratio);
    c->pcm.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        double src = i * ratio;
        auto i0 = std::min(static_cast<size_t>(src), clip.samples.size() - 1);
        size_t i1 = std::min(i0 + 1, clip.samples.size() - 1);
        auto t = static_cast<float>(src - static_cast<double>(i0));
        const float v = clip.samples[i0] + (clip.samples[i1] - clip.samples[i0]) * t;
        c->pcm[i] = static_cast<int16_t>(std::clamp(v, -1.f, 1.f) * 32767.f);
    }
    // The chunk points into pcm without copying it, so pcm must not be resized from here on.
    c->chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()),
                                     static_cast<Uint32>(c->pcm.size() * sizeof(int16_t))));
    if (!c->chunk) {
        Log::Warning("Audio clip " + clip.name + " cannot be loaded: " + Mix_GetError());
        return;
    }
    clips_[clip.name] = std::move(c);
}

int SdlMixerBackend::channelOf(VoiceId voice) const {
    // Zero means no voice, and unused channels hold it too, so searching for it would match one of
    // them.
    if (voice == 0) return -1;
    for (int ch = 0; ch < Channels; ++ch)
        if (voiceOn_[ch] == voice) return ch;
    return -1;
}

AudioBackend::VoiceId SdlMixerBackend::play(const std::string& name, const VoiceParams& params) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return 0;
    const int ch = Mix_PlayChannel(-1, it->second->chunk.get(), params.loop ? -1 : 0);
    // With every channel busy the sound is dropped and the caller gets 0.
    if (ch < 0 || ch >= Channels) return 0;
    // Any earlier effect must go before its resampler is replaced below. One-shot voices get none,
    // so their pitch is not applied.
    Mix_UnregisterAllEffects(ch);
    if (params.loop) {
        resamplers_[ch] = std::make_unique<Resampler>();
        resamplers_[ch]->pcm = &it->second->pcm;
        resamplers_[ch]->step.store(params.pitch);
        Mix_RegisterEffect(ch, resample, nullptr, resamplers_[ch].get());
    }
    const VoiceId id = next_++;
    voiceOn_[ch] = id;
    volume_[ch] = params.volume;
    applyVolume(ch);
    // A mixer-wide pause reaches only channels already playing, so a voice started meanwhile is
    // paused by itself.
    if (paused_) Mix_Pause(ch);
    return id;
}

void SdlMixerBackend::stop(VoiceId voice) {
    const int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Mix_UnregisterAllEffects(ch);
    voiceOn_[ch] = 0;
}

bool SdlMixerBackend::isPlaying(VoiceId voice) const {
    const int ch = channelOf(voice);
    // A finished voice keeps its channel entry until the channel is reused, so the mixer is asked
    // as well. A paused voice still counts as playing.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlMixerBackend::setParams(VoiceId voice, const VoiceParams& params) {
    const int ch = channelOf(voice);
    if (ch < 0) return;
    volume_[ch] = params.volume;
    applyVolume(ch);
    if (resamplers_[ch]) resamplers_[ch]->step.store(params.pitch);
}

void SdlMixerBackend::applyVolume(int ch) {
    // The mixer's scale ends at 128: master 0.5 and voice 0.5 give 32.
    Mix_Volume(ch, static_cast<int>(std::lround(MIX_MAX_VOLUME * master_ * volume_[ch])));
}

void SdlMixerBackend::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.f, 1.f);
    for (int ch = 0; ch < Channels; ++ch)
        applyVolume(ch);
}

void SdlMixerBackend::setPaused(bool paused) {
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace hw::platform_sdl

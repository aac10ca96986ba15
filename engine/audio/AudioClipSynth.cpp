#include "engine/audio/AudioClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hw {
namespace {

constexpr double TwoPi = 6.283185307179586;

// Small deterministic noise source, so every run sounds the same.
class Noise {
  public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.f;
    }

  private:
    uint32_t state_ = 12345u;
};

AudioClip makeClip(const char* name, double seconds) {
    AudioClip c;
    c.name = name;
    c.sampleRate = AudioClipSynth::SampleRate;
    c.samples.resize(static_cast<size_t>(seconds * c.sampleRate));
    return c;
}

// Attack and release ramps avoid clicks at the ends.
float envelope(size_t i, size_t n, double attack, double release, int rate) {
    double t = static_cast<double>(i) / rate, end = static_cast<double>(n) / rate;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double r = release > 0 ? std::min(1.0, (end - t) / release) : 1.0;
    return static_cast<float>(std::max(0.0, std::min(a, r)));
}

float square(double phase) {
    return std::sin(phase) >= 0 ? 1.f : -1.f;
}

void normalize(AudioClip& c, float peak) {
    float m = 0.f;
    for (float s : c.samples)
        m = std::max(m, std::abs(s));
    if (m > 0.f)
        for (float& s : c.samples)
            s *= peak / m;
}

// Noise does not end where it began: synthesize `extra` samples past the loop's
// length and fade them into its start, so the wrap from end to start is a
// step like any other.
void closeLoop(AudioClip& c, size_t extra) {
    const size_t n = c.samples.size() - extra;
    for (size_t i = 0; i < extra; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(extra);
        c.samples[i] = c.samples[i] * t + c.samples[n + i] * (1.f - t);
    }
    c.samples.resize(n);
}

}  // namespace

AudioClip AudioClipSynth::Horn() {
    AudioClip c = makeClip("horn", 1.2);
    const size_t n = c.samples.size();
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.sampleRate;
        // Two detuned tones a fourth apart, softened square waves.
        float s = 0.5f * square(TwoPi * 311.0 * t) + 0.5f * square(TwoPi * 415.0 * t);
        s = 0.6f * s + 0.4f * static_cast<float>(std::sin(TwoPi * 622.0 * t));
        c.samples[i] = s * envelope(i, n, 0.02, 0.08, c.sampleRate);
    }
    normalize(c, 0.8f);
    return c;
}

AudioClip AudioClipSynth::SpeedingBeep() {
    AudioClip c = makeClip("speeding", 0.5);
    const size_t n = c.samples.size();
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.sampleRate;
        bool on = std::fmod(t, 0.25) < 0.15;  // two short pips
        c.samples[i] = on ? static_cast<float>(std::sin(TwoPi * 1760.0 * t)) *
                                envelope(i, n, 0.005, 0.02, c.sampleRate)
                          : 0.f;
    }
    normalize(c, 0.6f);
    return c;
}

AudioClip AudioClipSynth::PedalStop() {
    AudioClip c = makeClip("pedal", 0.7);
    Noise noise;
    const size_t n = c.samples.size();
    float low = 0.f;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.sampleRate;
        float white = noise.next();
        low += 0.3f * (white - low);  // keeps some hiss, drops the harshest highs
        float decay = static_cast<float>(std::exp(-4.0 * t));
        c.samples[i] =
            (0.7f * white - 0.3f * low) * decay * envelope(i, n, 0.01, 0.05, c.sampleRate);
    }
    normalize(c, 0.5f);
    return c;
}

AudioClip AudioClipSynth::CityBackground() {
    AudioClip c = makeClip("city", 4.25);
    Noise noise;
    float brown = 0.f;
    const size_t n = c.samples.size();
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.sampleRate;
        brown = 0.995f * brown + 0.05f * noise.next();
        // Slow swells as cars pass; whole cycles in 4 s so the loop is seamless.
        float swell = 0.6f + 0.4f * static_cast<float>(std::sin(TwoPi * 0.5 * t));
        c.samples[i] = brown * swell;
    }
    closeLoop(c, c.samples.size() - static_cast<size_t>(4.0 * c.sampleRate));
    normalize(c, 0.35f);
    return c;
}

AudioClip AudioClipSynth::HighwayBackground() {
    AudioClip c = makeClip("highway", 4.25);
    Noise noise;
    float low = 0.f, band = 0.f;
    const size_t n = c.samples.size();
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.sampleRate;
        float white = noise.next();
        low += 0.02f * (white - low);
        band += 0.2f * (white - band);
        float gust = 0.75f + 0.25f * static_cast<float>(std::sin(TwoPi * 0.25 * t));
        c.samples[i] = (2.f * low + 0.3f * band) * gust;
    }
    closeLoop(c, c.samples.size() - static_cast<size_t>(4.0 * c.sampleRate));
    normalize(c, 0.4f);
    return c;
}

AudioClip AudioClipSynth::EngineNote() {
    // One second holding whole cycles of every partial, so looping never clicks.
    AudioClip c = makeClip("engine", 1.0);
    const size_t n = c.samples.size();
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.sampleRate;
        double f = 40.0;  // firing rate of a diesel at idle
        float s = 0.55f * static_cast<float>(std::sin(TwoPi * f * t)) +
                  0.3f * static_cast<float>(std::sin(TwoPi * 2 * f * t + 0.5)) +
                  0.15f * static_cast<float>(std::sin(TwoPi * 3 * f * t + 1.1)) +
                  0.1f * square(TwoPi * 4 * f * t);
        float throb = 0.8f + 0.2f * static_cast<float>(std::sin(TwoPi * 10.0 * t));
        c.samples[i] = s * throb;
    }
    normalize(c, 0.6f);
    return c;
}

std::vector<AudioClip> AudioClipSynth::StandardClips() {
    return {Horn(),           SpeedingBeep(),      PedalStop(),
            CityBackground(), HighwayBackground(), EngineNote()};
}

}  // namespace hw

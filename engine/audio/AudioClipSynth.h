#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace hw {

// Makes the game's sounds from oscillators and noise at start-up, so the
// repository needs no recorded audio.
class AudioClipSynth {
  public:
    static constexpr int SampleRate = 44100;

    static AudioClip Horn();               // two-tone truck horn, 1.2 s
    static AudioClip SpeedingBeep();       // short high beep for the speeding warning
    static AudioClip PedalStop();          // air-brake hiss when the pedal is let go
    static AudioClip CityBackground();     // loop: murmur and distant traffic
    static AudioClip HighwayBackground();  // loop: wind and tyre roar
    static AudioClip EngineNote();         // loop: diesel idle; played faster for more speed

    // All of the above, built anew at each call: the audio backend keeps what it plays in
    // its own form, so none of these need outlive its start.
    static std::vector<AudioClip> StandardClips();
};

}  // namespace hw

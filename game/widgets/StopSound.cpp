/*
 * Plays a sound when a pedal has been held long enough. Start finds the pedal and the audio source
 * on its own object; Update adds up the held time and uses played to keep the sound from repeating
 * until the pedal is let go.
 */
#include "game/widgets/StopSound.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace haulway {

void StopSound::Start() {
    btnController = gameObject().getComponent<hw::PedalButton>();
    stopSound = gameObject().getComponent<hw::AudioSource>();
}

void StopSound::Update() {
    // Without a pedal the level is 0, which counts as released.
    const float level = btnController ? btnController->inputLevel() : 0.f;
    if (level <= PressedLevel) {
        played = false;
        _timer = 0.f;
        return;
    }
    _timer += engine().time().deltaTime;
    // The hold must be unbroken, since a frame at or below PressedLevel zeroes the timer.
    if (_timer > HoldTime && !played) {
        if (stopSound) {
            if (stopSound->isPlaying()) stopSound->Stop();
            stopSound->Play();
        }
        played = true;
    }
}

const hw::ExposedType& StopSound::Exposed() {
    static const auto table = hw::Exposure<StopSound>("StopSound")
                                  .field("stopSound", &StopSound::stopSound)
                                  .field("_timer", &StopSound::_timer)
                                  .field("played", &StopSound::played)
                                  .field("btnController", &StopSound::btnController);
    return table;
}

}  // namespace haulway

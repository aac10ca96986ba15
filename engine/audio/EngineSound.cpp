/*
 * Drives an AudioSource on the same object from the vehicle's speed, adding one if it is absent.
 * Update sets the pitch before starting playback, so a new voice begins at the right note.
 */
#include "engine/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace hw {

float EngineSound::PitchFor(float speed, float topSpeed, float idlePitch, float maxPitch) {
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(topSpeed > 0.f)) return idlePitch;
    // Reversing counts like driving forward. With the defaults, 60 of 120 km/h gives t = 0.5 and a
    // pitch of 0.7 + 1.5 * 0.5 = 1.45.
    float t = std::clamp(std::abs(speed) / topSpeed, 0.f, 1.f);
    return idlePitch + (maxPitch - idlePitch) * t;
}

AudioSource* EngineSound::source() {
    AudioSource* s = gameObject().getComponent<AudioSource>();
    if (!s) {
        s = &gameObject().addComponent<AudioSource>("engine", true, 0.5f);
    }
    return s;
}

void EngineSound::Start() {
    AudioSource* s = source();
    s->loop = true;
    if (s->clip.empty()) s->clip = "engine";
}

void EngineSound::Update() {
    AudioSource* s = source();
    s->pitch = PitchFor(speed, topSpeed, idlePitch, maxPitch);
    if (!s->isPlaying()) s->Play();
}

const ExposedType& EngineSound::Exposed() {
    static const auto type = Exposure<EngineSound>("EngineSound")
                                 .field("speed", &EngineSound::speed)
                                 .field("topSpeed", &EngineSound::topSpeed);
    return type;
}

}  // namespace hw

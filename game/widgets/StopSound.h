#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PedalButton.h"

namespace haulway {

// Plays its sound once per press of the on-screen pedal it sits on, when the
// pedal has been down (its level above 0.2) for more than half a second.
class StopSound : public hw::Behaviour {
  public:
    static constexpr float PressedLevel = 0.2f;
    static constexpr float HoldTime = 0.5f;

    hw::Handle<hw::AudioSource> stopSound;
    float _timer = 0.f;
    bool played = false;
    hw::Handle<hw::PedalButton> btnController;

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace haulway

#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"

namespace haulway {

// The driving screen's horn button: the horn sounds while the button, or the
// horn key or a gamepad shoulder, is held; a clip that ends meanwhile starts
// again, and letting go stops it at once.
class HornButton : public hw::Behaviour, public hw::PointerHandler {
  public:
    hw::Handle<hw::Button> hornBtn;  // reserved
    hw::Handle<hw::AudioSource> hornSound;
    bool playSound = false;

    void OnPointerDown(const hw::PointerEvent&) override { playSound = true; }
    void OnPointerUp(const hw::PointerEvent&) override { playSound = false; }

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace haulway

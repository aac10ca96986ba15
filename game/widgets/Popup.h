#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

// A short message with an amount of money on the driving screen: it stands for
// one second of game time, then slides up until it leaves the screen's top
// (anchored y 722), where it hides and returns to its place.
class Popup : public hw::Behaviour {
  public:
    static constexpr float HideHeight = 722.f;
    static constexpr float SlideSpeed = 200.f;  // canvas units per second

    bool show = false;
    float timer = 1.f;
    hw::Handle<hw::Text> message;
    hw::Handle<hw::Text> money;

    void ShowPopup(std::string mes, int mon);

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override;
};

}  // namespace haulway

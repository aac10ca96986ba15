#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace haulway {

// A named input action (a key, a gamepad button) that presses an on-screen
// button: when the action goes down, the first of `buttons` that a tap could
// reach now (shown, not covered by a screen) is clicked. So a key does exactly
// what its button does, and nothing while a screen stands in the way.
class ButtonShortcut : public hw::Behaviour {
  public:
    std::string action;
    std::vector<hw::Handle<hw::Button>> buttons;

    // True when a tap at the button's centre would reach it now.
    static bool Reachable(const hw::Button& button);

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override;
};

}  // namespace haulway

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace haulway {

// Colours an input-mode button (next to its SelectControsType) by whether its mode is
// the one chosen now, so that the player sees which one steers.
class ChosenModeMark : public hw::Behaviour {
  public:
    hw::Vec4 chosenColour{0.95f, 0.6f, 0.1f, 1.f};
    hw::Vec4 otherColour{0.85f, 0.87f, 0.9f, 1.f};

    bool chosen() const;
    void Update() override;

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

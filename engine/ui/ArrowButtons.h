#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PedalButton.h"

namespace hw {

// The pair of steer arrows, on the object that groups them: each arrow is a
// held button whose level ramps, so arrow steering eases in and out.
class ArrowButtons : public Behaviour {
  public:
    Handle<PedalButton> left;
    Handle<PedalButton> right;

    // -1 full left .. 1 full right.
    float steer() const;

    static const ExposedType& Exposed();
};

}  // namespace hw

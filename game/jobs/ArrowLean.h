#pragma once

#include "engine/core/Behaviour.h"

namespace haulway {

// Leans the arrow's shape so that the camera sees its face whichever way the arrow
// points: the end away from the camera rises. The camera looks from behind the truck
// at about the arrow's height, so lying flat the arrow would show only its edge, and
// leaned back in its own frame an arrow pointing back at the truck would read "ahead".
// The arrow's own object keeps its pure heading; this turns its child shape.
class ArrowLean : public hw::Behaviour {
  public:
    float angle = 35.f;  // degrees

    static const hw::ExposedType& Exposed();

  protected:
    void LateUpdate() override;
};

}  // namespace haulway

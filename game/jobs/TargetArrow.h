#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

// The job's direction arrow in the scene: each frame it turns about the
// vertical only, so that its forward axis points level at its target.
class TargetArrow : public hw::Behaviour {
  public:
    hw::Handle<hw::GameObject> target;

    static const hw::ExposedType& Exposed();

  protected:
    void LateUpdate() override;
};

}  // namespace haulway

#pragma once

#include "engine/core/Behaviour.h"

namespace haulway {

// Turns its object about the vertical each frame so that its front (-z, the
// side signs are lettered on) faces the main camera: a label that reads from
// whichever way the truck comes.
class FaceCamera : public hw::Behaviour {
  public:
    static const hw::ExposedType& Exposed();

  protected:
    void LateUpdate() override;
};

}  // namespace haulway

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"

namespace haulway {

// Builds a scene's shared content (its screens and managers) from one template
// before the first frame, at the origin.
class SceneLoader : public hw::Behaviour {
  public:
    hw::Template sceneObjects;

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
};

}  // namespace haulway

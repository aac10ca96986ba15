#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hw {

// Draws a mesh of the content with a tint colour while enabled; switching the
// component off hides the object without touching its children or colliders.
class Renderer : public Component {
  public:
    std::string mesh;
    Vec4 color{1.f, 1.f, 1.f, 1.f};

    static const ExposedType& Exposed();
    const ExposedType* exposed() const override { return &Exposed(); }
};

}  // namespace hw

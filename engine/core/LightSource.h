#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hw {

enum class LightType { Directional, Point, Spot };

// A light in the scene; the renderer reads it, game code sets its colour and strength.
class LightSource : public Component {
  public:
    LightType type = LightType::Point;
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    float intensity = 1.f;
    float range = 10.f;  // metres, for point and spot lights

    static const ExposedType& Exposed();
    const ExposedType* exposed() const override { return &Exposed(); }
};

}  // namespace hw

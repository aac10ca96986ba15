#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace hw {

// A light placed by its object: a directional light shines along the object's
// forward axis, a spot light from its position along forward, a point light
// all around. Headlights are spot lights on the truck.
class LightSource : public Component {
  public:
    enum class Type { Directional = 0, Point = 1, Spot = 2 };

    LightSource() = default;
    LightSource(Type type, const Vec3& colour, float intensity, float range = 10.f)
        : type(type), colour(colour), intensity(intensity), range(range) {}

    Type type = Type::Point;
    Vec3 colour{1.f};
    float intensity = 1.f;
    float range = 10.f;      // metres; the light fades to nothing there
    float spotAngle = 40.f;  // full cone angle in degrees

    static const ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    LiveList<LightSource>::Slot live_;
};

}  // namespace hw

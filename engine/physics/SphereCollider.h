#pragma once

#include "engine/physics/Collider.h"

namespace hw {

// A sphere of `radius` metres around `center`; the largest axis of the object's
// scale scales it.
class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape shape() const override;

    static const ExposedType& Exposed();

  private:
    float radius_ = 0.5f;
};

}  // namespace hw

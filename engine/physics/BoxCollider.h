#pragma once

#include "engine/physics/Collider.h"

namespace hw {

// An oriented box of `size` metres around `center`, in the object's space.
class BoxCollider final : public Collider {
  public:
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

    ColliderShape shape() const override;

    static const ExposedType& Exposed();

  private:
    Vec3 size_{1.f};
};

}  // namespace hw

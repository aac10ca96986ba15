#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace haulway {

// Makes the image on its own object pulse towards a flash colour and back
// (0.6 s each way) while `needFlash` is on, and restores its colour after.
class FlashBar : public hw::Behaviour {
  public:
    static constexpr float HalfCycle = 0.6f;

    hw::Handle<hw::Image> thisIm;
    bool needFlash = false;
    float timer = 0.f;
    bool up = true;
    hw::Vec4 startColor{1.f};
    bool colorOne = false;
    hw::Vec4 colorFlash{1.f, 0.f, 0.f, 1.f};

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace haulway

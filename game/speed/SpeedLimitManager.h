#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace hw {
class AudioSource;
class VehicleController;
}  // namespace hw

namespace haulway {

// The speeding detector on the speed-limit sign. It runs only while the sign is
// shown, that is while a limit is in force: at 61 or more on the speedometer the
// warning sounds and the bar fills, and more than 10 s of unbroken speeding costs
// a ticket. One frame below the limit starts the count anew.
class SpeedLimitManager : public hw::Behaviour {
  public:
    static constexpr float Limit = 61.f;        // speedometer units; 61 itself is too fast
    static constexpr float TicketAfter = 10.f;  // seconds of unbroken speeding

    hw::Handle<hw::Image> fillImage;
    int penalty = 200;
    float timer = 0.f;
    hw::Handle<hw::VehicleController> cc;
    hw::Handle<hw::AudioSource> sound;

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void setFill(float amount);

    // A truck was found when the sign was shown; a sign shown before any truck
    // watches nothing until it is shown again.
    bool watching_ = false;
};

}  // namespace haulway

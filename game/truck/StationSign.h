#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/scene/SignText.h"

namespace haulway {

// The words on a fuel or repair station's pylon: "FUEL" or "REPAIR" over the price the
// truck-condition master charges there, on both faces of the board. They follow the
// price, so the sign never tells another one than the one paid.
class StationSign : public hw::Behaviour {
  public:
    bool repairStation = false;
    // The two faces' words, one toward each way along the road.
    hw::Handle<hw::SignText> front;
    hw::Handle<hw::SignText> back;

    static constexpr float LetterHeight = 0.75f;

    // The price shown, or -1 before one is known.
    int shownPrice() const { return shownPrice_; }

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override;

  private:
    void letter(int price);

    int shownPrice_ = -2;  // nothing written yet
};

}  // namespace haulway

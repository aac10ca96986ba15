#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace haulway {

// The driving screen's read-outs: the speedometer from the player's truck, the
// cash from the game data, the speeding bar under the speed-limit sign only while
// speeding is counted.
class DrivingHud : public hw::Behaviour {
  public:
    hw::Handle<hw::Text> speedText;
    hw::Handle<hw::Text> cashText;
    hw::Handle<hw::Image> speedingBar;           // its fill counts towards the ticket
    hw::Handle<hw::GameObject> speedingBarBack;  // the bar's frame and caption
    hw::Handle<hw::GameObject> reverseMark;      // "R" by the speedometer while reversing
    hw::Handle<hw::Image> needle;                // the dashboard's needle

    static const hw::ExposedType& Exposed();

    // Speedometer units of rolling back that show the mark without the pedal.
    static constexpr float ReverseShown = 1.f;

  protected:
    void LateUpdate() override;
};

}  // namespace haulway

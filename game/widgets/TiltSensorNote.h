#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

// On the TILT mode button: says, on its note, when the device has no accelerometer
// to tilt, and that the keys steer then. A note with a caption of its own keeps it
// and adds the warning after it.
class TiltSensorNote : public hw::Behaviour {
  public:
    static constexpr const char* NoSensor = "NO TILT SENSOR: KEYS STEER";

    hw::Handle<hw::Text> note;
    std::string caption;  // the note's text while the device can tilt

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override;
};

}  // namespace haulway

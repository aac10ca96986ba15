/*
 * Rewrites the note each frame from the caption and the presence of an accelerometer, so a change
 * in either shows at once.
 */
#include "game/widgets/TiltSensorNote.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace haulway {

void TiltSensorNote::Update() {
    if (!note) return;
    // Built from caption, not from the note's present text, which would gain the warning again
    // every frame.
    if (hw::InputSystem::Of(engine()).hasAccelerometer())
        note->text = caption;
    else
        note->text = caption.empty() ? std::string(NoSensor) : caption + " - " + NoSensor;
}

const hw::ExposedType& TiltSensorNote::Exposed() {
    static const auto table = hw::Exposure<TiltSensorNote>("TiltSensorNote")
                                  .field("note", &TiltSensorNote::note)
                                  .field("caption", &TiltSensorNote::caption);
    return table;
}

}  // namespace haulway

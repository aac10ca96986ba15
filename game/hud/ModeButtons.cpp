/*
 * Builds one button per control type in a single loop and gives each the components that choose
 * and mark its mode. The loop index serves as label index, position and enum value at once, so
 * these three must stay in step.
 */
#include "game/hud/ModeButtons.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/hud/ChosenModeMark.h"
#include "game/hud/SelectControsType.h"
#include "game/widgets/ScreenKit.h"
#include "game/widgets/TiltSensorNote.h"

namespace haulway {

void BuildModeButtons(hw::GameObject& parent, const hw::Vec2& anchor, const hw::Vec2& centre,
                      const hw::Vec2& size, float step, hw::Text* note) {
    const char* names[] = {"WHEEL", "ARROWS", "TILT"};
    for (int i = 0; i < DataContainer::ControlTypeCount; ++i) {
        // Taking 1 from the index centres the row: with a step of 300 the buttons sit at -300, 0
        // and 300 from the centre.
        hw::Button& b =
            hw::UiBuilder::CreateButton(parent, std::string("Mode ") + names[i], anchor,
                                        centre + hw::Vec2(step * static_cast<float>(i - 1), 0.f),
                                        size, names[i], screens::Plain);
        auto& select = b.gameObject().addComponent<SelectControsType>();
        select.controlType = static_cast<DataContainer::ControlTypes>(i);
        b.gameObject().addComponent<ChosenModeMark>();
        hw::Handle<SelectControsType> h(&select);
        // The listener captures a handle and tests it, so a click does nothing once the component
        // is gone.
        b.onClick.addListener([h] {
            if (h) h->ChangeControls();
        });
        if (select.controlType != DataContainer::ControlTypes::GYRO) continue;
        auto& sensor = b.gameObject().addComponent<TiltSensorNote>();
        if (note) {
            sensor.note = note;
            // Keeps the text the label already has, so the sensor note can be put after it.
            sensor.caption = note->text;
            continue;
        }
        // Centred under the row of buttons: the note is longer than a caption.
        hw::Text& own = hw::UiBuilder::CreateLabel(b.gameObject(), "Note", {0.5f, 0.f},
                                                   {-step, -52.f}, {880.f, 48.f}, "", 42.f);
        own.color = screens::Accent;
        sensor.note = &own;
    }
}

}  // namespace haulway

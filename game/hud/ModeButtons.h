#pragma once

#include "engine/core/Math.h"

namespace hw {
class GameObject;
class Text;
}  // namespace hw

namespace haulway {

// The three input-mode buttons, "Mode WHEEL", "Mode ARROWS" and "Mode TILT", side by
// side `step` apart around `centre`: each chooses its mode and stands out while it is
// the chosen one, and the TILT button says when the device cannot tilt: on `note` when
// one is given (after its caption), else on a "Note" label of its own under the row.
void BuildModeButtons(hw::GameObject& parent, const hw::Vec2& anchor, const hw::Vec2& centre,
                      const hw::Vec2& size, float step, hw::Text* note = nullptr);

}  // namespace haulway

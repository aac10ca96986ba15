#pragma once

namespace hw {
class Engine;
}

namespace haulway {

// Builds "UiTest": one canvas (1920 x 1080) with a label in the top-left
// corner, a button that rewrites the label, a button that cannot be pressed,
// two pedals in the bottom corners and a half-filled bar in the top-right
// corner. Automation and screenshot tests use it to check the UI model.
void BuildUiTestScene(hw::Engine& engine);

}  // namespace haulway

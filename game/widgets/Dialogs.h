#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

class ConfirmDialog;
class ScreenNotice;

// The scene's short message over every screen, under `canvas`, hidden.
ScreenNotice& BuildScreenNotice(hw::GameObject& canvas);
// The scene's YES / NO question, under `canvas`, hidden; it covers the whole screen.
ConfirmDialog& BuildConfirmDialog(hw::GameObject& canvas);

}  // namespace haulway

#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

// Where the garage is opened: from the menu, choosing writes the game data; during
// a drive, choosing replaces the player's truck at once.
enum class GarageUse { Menu, Drive };

// The garage screen under `parent`, hidden: the truck's picture and name with
// browsing arrows, its price or the choose button, its specifications as text
// and bars, the cash, and the upgrade panel over it. Returns the screen.
hw::GameObject& BuildGarageScreen(hw::GameObject& parent, GarageUse use);

}  // namespace haulway

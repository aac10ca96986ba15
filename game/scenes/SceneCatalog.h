#pragma once

namespace hw {
class Engine;
}

namespace haulway {

// Registers the game's scenes ("Menu", "Game") and what the console may inspect.
void RegisterGame(hw::Engine& engine);

}  // namespace haulway

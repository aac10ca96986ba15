#pragma once

namespace hw {
class Engine;
}

namespace haulway {

struct WorldContent;

// The streamed world of the scene "Game" and what belongs with it: the game
// master, the speed-limit sign, the map, day and night, the
// background sounds and the driving screen. The game master spawns the truck.
void BuildGameWorld(hw::Engine& engine, const WorldContent& content);

}  // namespace haulway

#pragma once

namespace hw {
class Engine;
}

namespace haulway {

struct WorldContent;

// The streamed world of the scene "Game" and what belongs with it: the game
// master's speed-limit sign, the map, day and night, the light button, the
// background sounds and, until the truck exists, a test body tagged "Player".
void BuildGameWorld(hw::Engine& engine, const WorldContent& content);

}  // namespace haulway

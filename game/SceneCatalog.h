#pragma once

namespace hw {
class Engine;
}

namespace haulway {

struct Deployment;

// Registers the game's scenes ("Menu", "Game") and what the console may inspect,
// with the deployment settings of assets/deployment.json or the ones given.
void RegisterGame(hw::Engine& engine);
void RegisterGame(hw::Engine& engine, const Deployment& deployment);

}  // namespace haulway

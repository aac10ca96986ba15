#pragma once

namespace hw {
class Engine;
}

namespace haulway {

// Registers "RenderTest" (by day) and "RenderTestNight": a road loop through a
// small town and countryside with a moving "Player" truck: the renderer's own
// scene, drawn without the game's world content.
void RegisterRenderTestScene(hw::Engine& engine);

}  // namespace haulway

#pragma once

namespace hw {
class Engine;
}

namespace haulway {

// Registers "RenderTest" (by day) and "RenderTestNight": a road loop through a
// small town and countryside with a moving "Player" truck, to look at the
// renderer before the world content exists.
void RegisterRenderTestScene(hw::Engine& engine);

}  // namespace haulway

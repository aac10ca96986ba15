#pragma once

#include <string_view>

// Why the drive's clock stands: the reasons the game stops the engine's clock for
// (hw::Clock), each released by the piece that holds it.
namespace haulway::ClockReason {

// The player's pause, and the screens that stop the drive through the game master's
// pause toggle: the first drive's settings and tutorial, the job screens, the garage
// during a drive.
inline constexpr std::string_view Pause = "pause";
// The map screen is open.
inline constexpr std::string_view Map = "map";
// An advertisement is up.
inline constexpr std::string_view Advertisement = "advertisement";
// The scene's drive is over (lost): it stands until the scene is left and a new drive
// starts.
inline constexpr std::string_view Scene = "scene";

}  // namespace haulway::ClockReason

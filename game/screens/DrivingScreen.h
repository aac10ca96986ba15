#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

class GameMaster;

// The driving screen of the "Game" scene in the usual touch layout: steering
// (wheel or arrows) bottom left, pedals bottom right, read-outs and bars top
// left, pause, map, lights and horn top right; and the screens over it: pause,
// lose, loading, the first drive's settings and tutorial, the station offers
// and the popup; and the keys and gamepad buttons that press the top buttons.
// Wires them into the game master. HudLayout.h says where each thing sits.
void BuildDrivingScreen(hw::GameObject& hud, GameMaster& gm);

}  // namespace haulway

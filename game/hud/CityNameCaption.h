#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

// The caption on the driving screen that names the city the truck enters, under the
// speed-limit sign at the top centre; hidden until the first city is entered.
void BuildCityNameCaption(hw::GameObject& hud);

}  // namespace haulway

#pragma once

namespace hw {
class GameObject;
}

namespace haulway {

class MapView;

// Draws the map on the map screen `screen` (a full-screen panel with its title at the
// top and its close button at the bottom): the area between them and the view that
// fills it and stops the drive while the screen is open.
MapView& BuildMapView(hw::GameObject& screen);

}  // namespace haulway

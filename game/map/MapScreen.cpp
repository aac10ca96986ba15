/*
 * Lays a dark panel that takes no clicks between title and close button, and adds the view to the
 * screen object itself, so that enabling or disabling the screen stops or releases the drive's
 * clock.
 */
#include "game/map/MapScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/map/MapView.h"

namespace haulway {

MapView& BuildMapView(hw::GameObject& screen) {
    // Clear of the title above and the close button below.
    hw::GameObject& area =
        hw::UiBuilder::CreateStretched(screen, "Area", {120.f, 230.f}, {120.f, 220.f});
    area.addComponent<hw::Image>("", hw::Vec4(0.09f, 0.15f, 0.18f, 0.96f)).raycastTarget = false;
    auto& view = screen.addComponent<MapView>();
    view.area = area.getComponent<hw::RectTransform>();
    return view;
}

}  // namespace haulway

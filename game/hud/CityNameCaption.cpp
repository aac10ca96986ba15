/*
 * Builds the hidden caption panel on the driving screen and connects it to the CityCaption that
 * shows and hides it.
 */
#include "game/hud/CityNameCaption.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/hud/CityCaption.h"

namespace haulway {

void BuildCityNameCaption(hw::GameObject& hud) {
    using hw::UiBuilder;
    hw::GameObject& panel =
        UiBuilder::CreateElement(hud, "CityName", {0.5f, 1.f}, {0.f, -290.f}, {640.f, 100.f});
    panel.addComponent<hw::Image>("", hw::Vec4(0.05f, 0.07f, 0.1f, 0.6f)).raycastTarget = false;
    hw::Text& label =
        UiBuilder::CreateLabel(panel, "Name", {0.5f, 0.5f}, {0.f, 0.f}, {620.f, 90.f}, "", 72.f);
    label.raycastTarget = false;
    panel.setActive(false);
    // The component lives on an object of its own: on the panel it would stop being updated once
    // the panel is hidden and could never show it again.
    auto& caption = hud.engine().createObject("CityCaption").addComponent<CityCaption>();
    caption.panel = &panel;
    caption.label = &label;
}

}  // namespace haulway

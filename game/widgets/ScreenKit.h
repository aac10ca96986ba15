#pragma once

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"

namespace haulway::screens {

// The colours and the full-screen panels the game's screens share.
inline const hw::Vec4 Accent{0.95f, 0.6f, 0.1f, 1.f};
inline const hw::Vec4 Plain{0.85f, 0.87f, 0.9f, 1.f};

// How a full-screen panel looks: its backdrop and its title.
struct ScreenLook {
    hw::Vec4 backdrop;
    float titleY;        // from the top edge, canvas units (negative: down)
    hw::Vec2 titleSize;  // canvas units
    float titleFont;
};

// A button whose click runs `onClick`.
template <class F>
hw::Button& Button(hw::GameObject& parent, const std::string& name, const hw::Vec2& anchor,
                   const hw::Vec2& position, const hw::Vec2& size, const std::string& caption,
                   F onClick, const hw::Vec4& colour = Plain) {
    hw::Button& b =
        hw::UiBuilder::CreateButton(parent, name, anchor, position, size, caption, colour);
    b.onClick.addListener(std::move(onClick));
    return b;
}

// A hidden full-screen panel tagged "Screen" with its title; it catches every touch.
inline hw::GameObject& Screen(hw::GameObject& parent, const std::string& name,
                              const std::string& title, const ScreenLook& look) {
    hw::GameObject& s = hw::UiBuilder::CreateStretched(parent, name);
    s.setTag("Screen");
    s.addComponent<hw::Image>("", look.backdrop);
    hw::UiBuilder::CreateLabel(s, "Title", {0.5f, 1.f}, {0.f, look.titleY}, look.titleSize, title,
                               look.titleFont);
    s.setActive(false);
    return s;
}

}  // namespace haulway::screens

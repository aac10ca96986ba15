/*
 * Lays out a fixed screen of controls under one canvas, using anchors with offsets so that each
 * control keeps to its corner or the centre. Only the first button has a listener, and the two
 * pedals carry probes that record pointer events.
 */
#include "game/testscenes/UiTestScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/testscenes/UiTestProbe.h"

namespace haulway {

using hw::UiBuilder;
using hw::Vec2;
using hw::Vec4;

void BuildUiTestScene(hw::Engine& engine) {
    engine.createObject("Main Camera").setTag("MainCamera");
    hw::GameObject& canvas = UiBuilder::CreateCanvas(engine, "Canvas");

    // As a raycast target, this full-size image could take pointer events itself.
    UiBuilder::CreateImage(canvas, "Backdrop", {0, 0}, {0, 0}, {1920, 1080}, {0.1f, 0.2f, 0.3f, 1})
        .raycastTarget = false;
    hw::Text& label =
        UiBuilder::CreateLabel(canvas, "Label", {0, 1}, {40, -40}, {480, 80}, "UI TEST", 56.f);
    label.alignment = hw::TextAlignment::MiddleLeft;
    label.color = Vec4(1.f, 0.85f, 0.1f, 1.f);

    hw::Button& play = UiBuilder::CreateButton(canvas, "Play", {0.5f, 0.5f}, {0, 0}, {360, 120},
                                               "PLAY", {0.2f, 0.8f, 0.3f, 1});
    // The listener is stored in the button, so it holds handles and tests them before use instead
    // of keeping bare references.
    play.onClick.addListener(
        [label = hw::Handle<hw::Text>(&label), button = hw::Handle<hw::Button>(&play)] {
            if (label && button) label->text = "CLICKED " + std::to_string(button->clickCount());
        });
    // Same anchor and size as the button above: 180 down less 120 of height leaves a gap of 60.
    UiBuilder::CreateButton(canvas, "Locked", {0.5f, 0.5f}, {0, -180}, {360, 120}, "LOCKED",
                            {0.6f, 0.6f, 0.6f, 1})
        .interactable = false;

    // The x offset changes sign with the anchor, so both pedals sit 40 inside their own edge.
    for (auto [name, anchor, x] :
         {std::tuple{"Brake", Vec2(0, 0), 40.f}, std::tuple{"Gas", Vec2(1, 0), -40.f}}) {
        hw::Image& pedal = UiBuilder::CreateImage(canvas, name, anchor, {x, 40}, {160, 240},
                                                  {0.8f, 0.8f, 0.8f, 1}, "pedal");
        pedal.gameObject().addComponent<UiTestProbe>();
    }

    hw::Image& bar = UiBuilder::CreateImage(canvas, "FuelBar", {1, 1}, {-40, -40}, {400, 40},
                                            {0.9f, 0.3f, 0.1f, 1});
    bar.fillMethod = hw::FillMethod::Horizontal;
    bar.setFillAmount(0.5f);
}

}  // namespace haulway

/*
 * Builds the advertisement as a canvas of its own and tears it down again. The object keeps only
 * handles to the root and the countdown text, so open, setCountdown and close can be called in any
 * order. The countdown starts blank and is filled from outside through setCountdown.
 */
#include "engine/ads/TestAdvertScreen.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace hw::ads {

void TestAdvertScreen::open(Engine& engine, const Content& content, std::function<void()> onClose) {
    // Removes an earlier screen first, so opening twice does not leave one behind with no handle
    // to it.
    close();
    GameObject& root = UiBuilder::CreateCanvas(engine, RootName);
    root.surviveSceneLoads();
    root.getComponent<Canvas>()->sortOrder = SortOrder;
    GameObject& back = UiBuilder::CreateStretched(root, "Background");
    back.addComponent<Image>("", Vec4(0.05f, 0.09f, 0.2f, 1.f));

    GameObject& card =
        UiBuilder::CreateElement(back, "Card", {0.5f, 0.5f}, {0.f, 0.f}, {1300.f, 640.f});
    // The card and its labels let pointers through to the stretched background behind them.
    card.addComponent<Image>("", Vec4(0.93f, 0.95f, 1.f, 1.f)).raycastTarget = false;
    auto label = [&card](const char* name, float y, float height, std::string text, float size,
                         Vec4 colour) -> Text& {
        Text& t = UiBuilder::CreateLabel(card, name, {0.5f, 1.f}, {0.f, y}, {1200.f, height},
                                         std::move(text), size);
        t.color = colour;
        t.raycastTarget = false;
        return t;
    };
    const Vec4 ink(0.08f, 0.1f, 0.2f, 1.f), accent(0.9f, 0.45f, 0.05f, 1.f);
    label("Title", -60.f, 120.f, content.testMode ? "TEST ADVERTISEMENT" : "ADVERTISEMENT", 96.f,
          accent);
    label("Kind", -210.f, 80.f, content.network + "  -  " + content.kind, 52.f, ink);
    label("Unit", -300.f, 70.f, content.unit.empty() ? "(no unit)" : content.unit, 40.f, ink);
    countdown_ = &label("Countdown", -420.f, 80.f, "", 52.f, ink);

    Button& closeButton =
        UiBuilder::CreateButton(root, "Close", {1.f, 1.f}, {-40.f, -40.f}, {300.f, 110.f},
                                "CLOSE X", Vec4(1.f, 1.f, 1.f, 1.f));
    // The click only runs onClose; taking the screen down is left to a call of close.
    closeButton.onClick.addListener(std::move(onClose));
    root_ = &root;
}

void TestAdvertScreen::close() {
    // The handle may already be empty if the root was destroyed elsewhere. The engine is reached
    // through the root because this class keeps no reference to it.
    if (GameObject* root = root_.get()) root->engine().destroy(*root);
    root_.reset();
    countdown_.reset();
}

void TestAdvertScreen::setCountdown(const std::string& text) {
    // Without an open screen the text is dropped.
    if (Text* t = countdown_.get()) t->text = text;
}

}  // namespace hw::ads

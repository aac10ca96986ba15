/*
 * Builds UI objects in layers: the element helpers create a child object with its RectTransform,
 * and the image, label and button helpers add their components on top. The references returned are
 * to objects and components already placed under their parent, so callers can go on adjusting
 * them.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hw {

GameObject& UiBuilder::CreateCanvas(Engine& engine, std::string name,
                                    const Vec2& referenceResolution, float matchWidthOrHeight) {
    EventSystem::Of(engine);
    GameObject& o = engine.createObject(std::move(name));
    Canvas& c = o.addComponent<Canvas>();
    c.referenceResolution = referenceResolution;
    c.matchWidthOrHeight = matchWidthOrHeight;
    return o;
}

GameObject& UiBuilder::CreateElement(GameObject& parent, std::string name, const Vec2& anchor,
                                     const Vec2& position, const Vec2& size) {
    GameObject& o = parent.engine().createObject(std::move(name), &parent.transform());
    auto& r = o.addComponent<RectTransform>();
    // With the pivot at the anchor's fractions, position is the gap between matching corners:
    // anchor (1, 1) and position (-20, -20) put the top-right corner 20 units inside the parent's.
    r.pivot = anchor;
    r.place(anchor, position, size);
    return o;
}

GameObject& UiBuilder::CreateStretched(GameObject& parent, std::string name, const Vec2& insetMin,
                                       const Vec2& insetMax) {
    GameObject& o = parent.engine().createObject(std::move(name), &parent.transform());
    // Anchors at opposite corners make the object resize with its parent. Insets follow the y-up
    // layout: insetMin is left and bottom, insetMax right and top. The offsets are worked out from
    // the current pivot, so changing the pivot afterwards would shift the rectangle.
    o.addComponent<RectTransform>().stretch(Vec2(0.f), Vec2(1.f), insetMin, insetMax);
    return o;
}

Image& UiBuilder::CreateImage(GameObject& parent, std::string name, const Vec2& anchor,
                              const Vec2& position, const Vec2& size, const Vec4& colour,
                              std::string picture) {
    GameObject& o = CreateElement(parent, std::move(name), anchor, position, size);
    return o.addComponent<Image>(std::move(picture), colour);
}

Text& UiBuilder::CreateLabel(GameObject& parent, std::string name, const Vec2& anchor,
                             const Vec2& position, const Vec2& size, std::string text,
                             float fontSize) {
    GameObject& o = CreateElement(parent, std::move(name), anchor, position, size);
    return o.addComponent<Text>(std::move(text), fontSize);
}

Button& UiBuilder::CreateButton(GameObject& parent, std::string name, const Vec2& anchor,
                                const Vec2& position, const Vec2& size, std::string caption,
                                const Vec4& colour) {
    Image& background = CreateImage(parent, std::move(name), anchor, position, size, colour);
    GameObject& o = background.gameObject();
    Button& button = o.addComponent<Button>();
    // The caption is a child of the background, so it draws over it, and as a Text it leaves
    // pointers to what lies beneath. Its font size is half the button's height, 40 for a height of
    // 80.
    CreateStretched(o, "Text").addComponent<Text>(std::move(caption), size.y * 0.5f).color =
        Vec4(0.f, 0.f, 0.f, 1.f);
    return button;
}

}  // namespace hw

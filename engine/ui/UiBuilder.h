#pragma once

#include <string>

#include "engine/core/Math.h"

namespace hw {

class Button;
class Engine;
class GameObject;
class Image;
class Text;

// Shorthands for scene builders: a canvas, and UI objects under it with their
// RectTransform and the usual components. Anchors and positions in canvas units.
class UiBuilder {
  public:
    // A root canvas; also makes sure the engine has its EventSystem.
    static GameObject& CreateCanvas(Engine& engine, std::string name,
                                    const Vec2& referenceResolution = Vec2(1920.f, 1080.f),
                                    float matchWidthOrHeight = 0.5f);
    // An object pinned to `anchor` of its parent, its pivot at the same fractions.
    static GameObject& CreateElement(GameObject& parent, std::string name, const Vec2& anchor,
                                     const Vec2& position, const Vec2& size);
    // An object covering its parent, inset by the margins.
    static GameObject& CreateStretched(GameObject& parent, std::string name,
                                       const Vec2& insetMin = Vec2(0.f),
                                       const Vec2& insetMax = Vec2(0.f));
    static Image& CreateImage(GameObject& parent, std::string name, const Vec2& anchor,
                              const Vec2& position, const Vec2& size,
                              const Vec4& colour = Vec4(1.f), std::string picture = {});
    static Text& CreateLabel(GameObject& parent, std::string name, const Vec2& anchor,
                             const Vec2& position, const Vec2& size, std::string text,
                             float fontSize = 36.f);
    // A button with a background image and a caption label named "Text" covering it.
    static Button& CreateButton(GameObject& parent, std::string name, const Vec2& anchor,
                                const Vec2& position, const Vec2& size, std::string caption,
                                const Vec4& colour = Vec4(1.f));
};

}  // namespace hw

#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace hw {

// The root of a user interface. UI objects are game objects parented under the
// canvas's object, each with a RectTransform. The canvas is laid out in
// reference units (e.g. 1920 x 1080) and scaled to the screen: the scale
// factor blends the width ratio and the height ratio (geometrically) by
// `matchWidthOrHeight` (0 = follow the width, 1 = follow the height).
// Canvas units and screen pixels share the origin top-left with y down.
class Canvas : public Component {
  public:
    Vec2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order; the highest is hit first.
    int sortOrder = 0;

    static const ExposedType& Exposed();

    // Screen size in pixels; until it is set, the screen is the reference size (scale 1).
    void setScreenSize(const Vec2& pixels);
    Vec2 screenSize() const;
    float scaleFactor() const;
    // The whole canvas in canvas units: origin 0, size = screen / scale factor.
    UiRect rect() const;
    // True when no ancestor holds a canvas; nested canvases act as plain UI objects.
    bool isRoot() const;

    Vec2 canvasToScreen(const Vec2& p) const { return p * scaleFactor(); }
    Vec2 screenToCanvas(const Vec2& p) const { return p / scaleFactor(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec2 screenSize_{0.f};
    LiveList<Canvas>::Slot live_;
};

}  // namespace hw

/*
 * Fits a user interface to the screen's pixel size, which the event system supplies: Awake fetches
 * it and setScreenSize replaces it later. The scale factor and the canvas rectangle are worked out
 * from the current fields on each call, so a changed resolution or match takes effect at once.
 * Enabled canvases are kept in the engine's live list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiValues.h"

namespace hw {

const ExposedType& Canvas::Exposed() {
    static const auto table =
        Exposure<Canvas>("Canvas")
            .property(
                "referenceResolution",
                [](const Canvas& c) { return ui::ToList(c.referenceResolution); },
                [](Canvas& c, const std::vector<float>& v) {
                    c.referenceResolution = ui::ToVec2(v);
                })
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("sortOrder", &Canvas::sortOrder)
            .property("screenSize", [](const Canvas& c) { return ui::ToList(c.screenSize()); })
            .property("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); });
    return table;
}

void Canvas::Awake() {
    // A canvas made after the window size was set picks the size up here; without
    // an event system (a bare test) it keeps the reference size.
    if (auto* events = engine().system<EventSystem>())
        if (events->screenSize().x > 0.f) setScreenSize(events->screenSize());
}

void Canvas::OnEnable() {
    LiveList<Canvas>::Of(engine()).add(*this, live_);
}

void Canvas::OnDisable() {
    if (auto* list = engine().system<LiveList<Canvas>>()) list->remove(live_);
}

void Canvas::setScreenSize(const Vec2& pixels) {
    screenSize_ = pixels;
}

Vec2 Canvas::screenSize() const {
    if (screenSize_.x > 0.f && screenSize_.y > 0.f) return screenSize_;
    return referenceResolution;
}

float Canvas::scaleFactor() const {
    Vec2 screen = screenSize();
    if (!(referenceResolution.x > 0.f && referenceResolution.y > 0.f)) return 1.f;
    float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Blending the logs gives a geometric mean: a 3840 x 1080 screen on a 1920 x 1080 reference
    // has logs 1 and 0, so a match of 0.5 gives 2^0.5, about 1.41.
    float scale = std::exp2(logW + (logH - logW) * match);
    // A NaN match gets through the clamp and ends here as scale 1, so rect() can divide by the
    // result.
    return std::isfinite(scale) && scale > 0.f ? scale : 1.f;
}

UiRect Canvas::rect() const {
    return UiRect{Vec2(0.f), screenSize() / scaleFactor()};
}

bool Canvas::isRoot() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

}  // namespace hw

/*
 * Checks each drawing call and appends the usable ones to a single list, so text and rectangles
 * keep their relative order. Unusable ones are dropped, with one warning for the overlay's
 * lifetime.
 */
#include "engine/ui/DebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hw {
namespace {

bool Finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

DebugOverlay& DebugOverlay::Of(Engine& engine) {
    if (auto* o = engine.system<DebugOverlay>()) return *o;
    return engine.addSystem(std::make_unique<DebugOverlay>());
}

void DebugOverlay::text(const Vec2& position, std::string text, const Vec4& colour, float size) {
    // A position or size that is not a number would only draw garbage.
    if (!Finite(position) || !(size > 0.f) || !std::isfinite(size) || text.empty()) {
        // Empty text is dropped without a warning, whatever its numbers.
        if (!text.empty()) reject("text \"" + text + "\"");
        return;
    }
    Command c;
    c.kind = Command::Kind::Text;
    c.text = {position, std::move(text), colour, size};
    commands_.push_back(std::move(c));
}

void DebugOverlay::rect(const Vec2& min, const Vec2& size, const Vec4& colour, float outline) {
    // The finite checks come first, so NaN sizes are already caught and plain comparisons are
    // enough here.
    if (!Finite(min) || !Finite(size) || size.x <= 0.f || size.y <= 0.f ||
        !std::isfinite(outline)) {
        reject("rectangle");
        return;
    }
    Command c;
    c.kind = Command::Kind::Rect;
    // A negative outline becomes 0, which means a filled rectangle.
    c.rect = {min, size, colour, std::max(outline, 0.f)};
    commands_.push_back(std::move(c));
}

void DebugOverlay::reject(const std::string& what) {
    // Once per overlay: the same bad call tends to come every frame.
    if (warned_) return;
    // clear() leaves this flag set, and text and rectangles share it.
    warned_ = true;
    Log::Warning("Debug overlay: a " + what +
                 " with a position or size that is not usable is not drawn");
}

}  // namespace hw

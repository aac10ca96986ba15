#pragma once

#include "engine/core/Math.h"

namespace hw {

// An axis-aligned rectangle on screen or on a canvas: origin top-left, x right, y down.
struct UiRect {
    Vec2 min{0.f};
    Vec2 size{0.f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Half-open on the far edges, so two touching rectangles never both contain a point.
    bool contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    UiRect scaled(float factor) const { return UiRect{min * factor, size * factor}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace hw

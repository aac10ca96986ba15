#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hw {
namespace {

// Where a ray from the centre at `degrees` (0 = right, clockwise on screen) leaves the unit square.
Vec2 Edge(float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.f;
    Vec2 d(std::cos(r), std::sin(r));
    float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f) + d * t;
}

std::vector<Vec2> Radial(int origin, bool clockwise, float amount) {
    // Start directions for bottom, right, top, left, with y pointing down the screen.
    static constexpr float starts[4] = {90.f, 0.f, 270.f, 180.f};
    float start = starts[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.f * (clockwise ? 1.f : -1.f);
    std::vector<Vec2> fan{Vec2(0.5f), Edge(start)};
    // Corners sit at 45 + 90k degrees; add those the sweep passes, in sweep order.
    float step = clockwise ? 90.f : -90.f;
    float first = clockwise ? std::floor((start - 45.f) / 90.f + 1.f) * 90.f + 45.f
                            : std::ceil((start - 45.f) / 90.f - 1.f) * 90.f + 45.f;
    for (float a = first; clockwise ? a < start + sweep : a > start + sweep; a += step)
        fan.push_back(Edge(a));
    fan.push_back(Edge(start + sweep));
    return fan;
}

}  // namespace

std::vector<Vec2> ImageFill::Fan(const FillSettings& fill) {
    float amount = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.f, 1.f) : 0.f;
    switch (fill.method) {
        case FillMethod::None:
            return {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
        case FillMethod::Horizontal: {
            if (amount <= 0.f) return {};
            float x0 = fill.origin == 1 ? 1.f - amount : 0.f;
            float x1 = x0 + amount;
            return {{x0, 0.f}, {x1, 0.f}, {x1, 1.f}, {x0, 1.f}};
        }
        case FillMethod::Vertical: {
            if (amount <= 0.f) return {};
            // Origin 0 fills from the bottom edge (y = 1) upwards.
            float y1 = fill.origin == 1 ? amount : 1.f;
            float y0 = y1 - amount;
            return {{0.f, y0}, {1.f, y0}, {1.f, y1}, {0.f, y1}};
        }
        case FillMethod::Radial360:
            if (amount <= 0.f) return {};
            return Radial(fill.origin, fill.clockwise, amount);
    }
    return {};
}

float ImageFill::Area(const std::vector<Vec2>& fan) {
    float area = 0.f;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

}  // namespace hw

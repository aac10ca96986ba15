#pragma once

#include <string>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Math.h"

namespace hw::ui {

// Exposure tables carry vectors as JSON lists; these convert the UI's 2- and 4-vectors.
inline std::vector<float> ToList(const Vec2& v) {
    return {v.x, v.y};
}
inline std::vector<float> ToList(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
inline Vec2 ToVec2(const std::vector<float>& l) {
    if (l.size() != 2) throw ExposureError("expected [x, y]");
    return {l[0], l[1]};
}
inline Vec4 ToColor(const std::vector<float>& l) {
    if (l.size() == 3) return {l[0], l[1], l[2], 1.f};
    if (l.size() != 4) throw ExposureError("expected [r, g, b] or [r, g, b, a]");
    return {l[0], l[1], l[2], l[3]};
}

}  // namespace hw::ui

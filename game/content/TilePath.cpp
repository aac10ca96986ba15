/*
 * Turns a distance along a tile into a heading, a position or a sideways offset, using only the
 * kind's length, turn and rise.
 */
#include "game/content/TilePath.h"

#include <cmath>

namespace haulway {

float TilePath::heading(float s) const {
    return kind_.turn * s / kind_.length;
}

hw::Vec3 TilePath::centre(float s) const {
    const float u = s / kind_.length;
    const float y = kind_.rise * u * u * (3.f - 2.f * u);
    // A straight has no radius; the division below would be by zero.
    if (kind_.turn == 0.f) return {0.f, y, s};
    const float total = glm::radians(kind_.turn);
    const float radius = kind_.length / total;  // negative for a left turn
    const float phi = total * u;
    // On a left turn radius and sine are both negative, so z still grows; 90 degrees over 100 m
    // ends near x = z = 63.7.
    return {radius * (1.f - std::cos(phi)), y, radius * std::sin(phi)};
}

hw::Vec3 TilePath::right(float s) const {
    const float h = glm::radians(heading(s));
    return {std::cos(h), 0.f, -std::sin(h)};
}

hw::Vec3 TilePath::point(float s, float offset, float height) const {
    // The offset stays level on a climb, as right() has no y.
    return centre(s) + offset * right(s) + hw::Vec3(0.f, height, 0.f);
}

std::vector<hw::Vec3> TilePath::centreLine(float from, float to, int count) const {
    std::vector<hw::Vec3> out;
    for (int i = 0; i <= count; ++i)
        out.push_back(
            centre(from + (to - from) * static_cast<float>(i) / static_cast<float>(count)));
    return out;
}

}  // namespace haulway

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace hw::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return Identity();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat Euler(const Vec3& d) {
    // Per-frame turns are mostly a yaw alone: skip the axes that do not turn.
    auto turn = [](float degrees, const Vec3& unitAxis) {
        if (degrees == 0.f) return Identity();
        float half = glm::radians(degrees) * 0.5f;
        return Quat(std::cos(half), unitAxis * std::sin(half));
    };
    return turn(d.y, Up) * turn(d.x, Right) * turn(d.z, Forward);
}

float WrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.f);
    if (w < 0.f) w += 360.f;
    if (w >= 360.f) w -= 360.f;
    // Snap values that only differ from a full turn by rounding.
    if (360.f - w < 1e-4f) w = 0.f;
    return w;
}

float DeltaAngle(float a, float b) {
    float d = WrapDegrees(b - a);
    return d > 180.f ? d - 360.f : d;
}

Vec3 EulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[column][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    // For R = Ry * Rx * Rz: row 1, column 2 is -sin(x).
    float sx = std::clamp(-at(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.999999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold the roll into the yaw.
        z = 0.f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-12f) return Identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: any perpendicular right axis will do.
        r = glm::cross(std::abs(f.z) < 0.9f ? Forward : Right, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: the images of x, y and z
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.f, 1.f)));
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

bool Approximately(float a, float b, float epsilon) {
    return std::abs(a - b) <= epsilon;
}

}  // namespace hw::math

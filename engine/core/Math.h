#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Engine conventions: y up, z forward, x right (left-handed), angles in degrees.
// A positive turn about y swings forward (+z) towards right (+x).
namespace math {

inline constexpr Vec3 Forward{0.f, 0.f, 1.f};
inline constexpr Vec3 Right{1.f, 0.f, 0.f};
inline constexpr Vec3 Up{0.f, 1.f, 0.f};

inline Quat Identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

// Rotation of `degrees` about `axis` (need not be unit length).
Quat AngleAxis(float degrees, const Vec3& axis);

// Euler angles applied z first, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

// Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);

// Rotation whose forward axis points along `forward` with its up axis as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);

Quat Slerp(const Quat& a, const Quat& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

// Wraps an angle into [0, 360).
float WrapDegrees(float degrees);

// The signed difference b - a wrapped into (-180, 180].
float DeltaAngle(float a, float b);

bool Approximately(float a, float b, float epsilon = 1e-5f);

}  // namespace math
}  // namespace hw

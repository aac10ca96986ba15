/*
 * Checks the rotation helpers of hw::math against hand-worked directions and angles in degrees.
 * Rotations are compared by where they carry the three axes and not by quaternion components,
 * because q and -q are the same turn. The first Euler test fixes the axis convention, and the
 * tests for LookRotation, Slerp and AngleAxis then use math::Euler as their yardstick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"

using namespace hw;

namespace {

// Room for float rounding in directions of unit length. The tests that read angles back pass 2e-3
// instead, as the trip through a quaternion loses more.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float eps = kEps) {
    // Written as "<= eps passes" so that a NaN, which compares false, ends up as a failure.
    if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Two rotations are the same when they move every axis to the same place.
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float eps = kEps) {
    for (const Vec3& axis : {math::Right, math::Up, math::Forward})
        if (glm::length(a * axis - b * axis) > eps)
            return ::testing::AssertionFailure() << "rotations differ on an axis";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Math, EulerAxesFollowALeftHandedYUpEngineTurningZThenXThenY) {
    struct Case {
        Vec3 euler;
        Vec3 forward;  // image of +z
        Vec3 up;       // image of +y
        Vec3 right;    // image of +x
    };
    // Each row can be traced one axis at a time. For {90, 90, 0}, pitch takes +z to -y and yaw
    // leaves it there, while pitch takes +y to +z and yaw carries that on to +x. The rows with two
    // angles are the ones that catch a changed order.
    const std::vector<Case> cases = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},  // pitch nose down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // roll
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // roll first, then yaw
        {{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},  // roll first, then pitch
    };
    for (const Case& c : cases) {
        Quat q = math::Euler(c.euler);
        EXPECT_TRUE(Near(q * math::Forward, c.forward))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(Near(q * math::Up, c.up)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(Near(q * math::Right, c.right))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(Math, EulerReadBackIsInZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Pitch stays within 45 degrees of level here, so wrapping each angle on its own gives the
    // expected triple: {10, -90, 370} becomes {10, 270, 10}.
    const std::vector<Case> cases = {
        {{0, 340, 0}, {0, 340, 0}},       {{0, -20, 0}, {0, 340, 0}},
        {{0, 0, 0}, {0, 0, 0}},           {{0, 360, 0}, {0, 0, 0}},
        {{0, 720, 0}, {0, 0, 0}},         {{0, -360, 0}, {0, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},       {{10, -90, 370}, {10, 270, 10}},
        {{0, 180, 0}, {0, 180, 0}},       {{45, 45, 45}, {45, 45, 45}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}}, {{0, -0.5f, 0}, {0, 359.5f, 0}},
    };
    for (const Case& c : cases) {
        Vec3 back = math::EulerAngles(math::Euler(c.in));
        EXPECT_TRUE(Near(back, c.out, 2e-3f)) << c.in.x << "," << c.in.y << "," << c.in.z;
        for (int i = 0; i < 3; ++i) {
            // Near would take -0.001 for an expected 0, so the range is checked apart from the
            // tolerance.
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
    }
    // A turn of 340 degrees and a turn of -20 are the same rotation.
    EXPECT_TRUE(SameRotation(math::Euler(0, 340, 0), math::Euler(0, -20, 0)));
}

TEST(Math, EulerReadBackRebuildsTheSameRotation) {
    // Includes the poles (pitch of +-90), where yaw and roll fold into one angle.
    for (float x : {-90.f, -89.f, -45.f, 0.f, 30.f, 89.f, 90.f})
        for (float y : {-170.f, -20.f, 0.f, 90.f, 200.f})
            for (float z : {-120.f, 0.f, 15.f, 180.f}) {
                Quat q = math::Euler(x, y, z);
                Vec3 back = math::EulerAngles(q);
                // The angles are not compared with x, y and z, since at a pitch of 90 different
                // pairs of yaw and roll give the same turn.
                EXPECT_TRUE(SameRotation(math::Euler(back), q, 2e-3f)) << x << "," << y << "," << z;
            }
}

TEST(Math, LookRotation) {
    struct Case {
        Vec3 forward;
        Vec3 up;
        Vec3 euler;
    };
    // Forward need not have unit length, hence the normalize below. {0, -1, 1} looks halfway down,
    // a pitch of +45, as positive pitch lowers the nose. The last row lays up along +x: a roll of
    // 90 takes +y to -x, so it needs 270.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}},    {{1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
        {{0, 0, -3}, {0, 1, 0}, {0, 180, 0}}, {{-2, 0, 0}, {0, 1, 0}, {0, 270, 0}},
        {{0, -1, 1}, {0, 1, 0}, {45, 0, 0}},  {{0, 0, 1}, {1, 0, 0}, {0, 0, 270}},
    };
    for (const Case& c : cases) {
        Quat q = math::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * math::Forward, glm::normalize(c.forward)));
        EXPECT_TRUE(SameRotation(q, math::Euler(c.euler)))
            << c.forward.x << "," << c.forward.y << "," << c.forward.z;
    }
    // Degenerate inputs give a usable rotation, never NaN.
    EXPECT_TRUE(SameRotation(math::LookRotation({0, 0, 0}), math::Identity()));
    Quat straightUp = math::LookRotation({0, 5, 0});
    EXPECT_TRUE(Near(straightUp * math::Forward, {0, 1, 0}));
    EXPECT_FALSE(std::isnan(straightUp.w));
}

TEST(Math, SlerpEndpointsAndMidpoint) {
    Quat a = math::Euler(0, 0, 0);
    Quat b = math::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(math::Slerp(a, b, 0.f), a));
    EXPECT_TRUE(SameRotation(math::Slerp(a, b, 1.f), b));
    EXPECT_TRUE(SameRotation(math::Slerp(a, b, 0.5f), math::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(math::Slerp(a, b, 2.f), b));  // clamped
    EXPECT_TRUE(SameRotation(math::Slerp(a, b, -1.f), a));
    // The short way round: from 350 to 10 passes through 0, not 180.
    EXPECT_TRUE(SameRotation(math::Slerp(math::Euler(0, 350, 0), math::Euler(0, 10, 0), 0.5f), a));
    EXPECT_NEAR(math::Angle(a, b), 90.f, 1e-2f);
    EXPECT_TRUE(Near(math::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), {1, 2, 3}));
}

TEST(Math, AngleHelpers) {
    struct Case {
        float in;
        float wrapped;
    };
    // -1e-6 is the hard one: floats near 360 are about 3e-5 apart, so adding 360 to it rounds to
    // exactly 360. The result must still be under 360, which the strict check holds.
    for (Case c : std::vector<Case>{
             {-20, 340}, {360, 0}, {725, 5}, {-360, 0}, {0, 0}, {359.9f, 359.9f}, {-1e-6f, 0}}) {
        EXPECT_NEAR(math::WrapDegrees(c.in), c.wrapped, 1e-3f) << c.in;
        EXPECT_LT(math::WrapDegrees(c.in), 360.f) << c.in;
    }
    // The arguments are from and to, and the result is the signed short way: 350 to 10 is +20
    // through zero, not -340. A half turn is equally long both ways and reads +180.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(0, 180), 180);
    // The length of the axis does not scale the turn, so {0, 5, 0} acts as +y. A zero axis has no
    // direction and gives no turn.
    EXPECT_TRUE(SameRotation(math::AngleAxis(90, {0, 5, 0}), math::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(math::AngleAxis(90, {0, 0, 0}), math::Identity()));
}

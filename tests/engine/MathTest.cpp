#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace hw;

TEST(Math, Placeholder) {
    EXPECT_EQ(math::WrapDegrees(-20.f), 340.f);
}

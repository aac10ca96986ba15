/*
 * Checks the fill amount an image accepts and the shape drawn for it. ImageFill::Fan turns fill
 * settings into a triangle fan over the unit square; one test compares the fan's area with the
 * amount, and another probes points to see that the right part of the square is covered. Both are
 * needed, since a fill from the wrong side has the right area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFill.h"

using namespace hw;

namespace {

// True when `p` lies inside one of the fan's triangles.
bool FanCovers(const std::vector<Vec2>& fan, Vec2 p) {
    // The sign tells on which side of the line from a to b the point c lies.
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // All triangles share fan[0]. Writing the bound as i + 1 keeps an empty fan from wrapping
    // below zero, and fewer than three points cover nothing.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        float d1 = cross(fan[0], fan[i], p), d2 = cross(fan[i], fan[i + 1], p),
              d3 = cross(fan[i + 1], fan[0], p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        // Only mixed signs mean outside. This works for either winding, and a point on an edge,
        // where a value is zero, counts as covered.
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageFillAmount, IsLimitedToZeroToOne) {
    Engine engine;
    Image& image = engine.createObject("Bar").addComponent<Image>();
    struct Case {
        float in, out;
    };
    // Infinity gives 0 although 1.5 gives 1, so a plain clamp would not pass: values that are not
    // finite fall back to empty.
    const Case cases[] = {{0.25f, 0.25f},
                          {-0.5f, 0.f},
                          {1.5f, 1.f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.f},
                          {std::numeric_limits<float>::infinity(), 0.f}};
    for (const auto& c : cases) {
        image.setFillAmount(c.in);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << c.in;
    }
    // The console's `set` goes through the same limit.
    Image::Exposed().set(&image, "fillAmount", 3.0);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.f);
}

TEST(ImageFillShape, CoversTheFilledShareOfTheRectangle) {
    // An eighth turn from the middle of an edge sweeps a right triangle with legs of 0.5, whose
    // area is 0.125. Between eighths the angle and area shares differ, so 0.3 is checked below for
    // a horizontal fill only.
    for (auto method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false})
                // Radial fills go by angle, so their share of the area matches at each eighth.
                for (float amount : {0.f, 0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 0.875f, 1.f}) {
                    auto fan = ImageFill::Fan({method, origin, clockwise, amount});
                    EXPECT_NEAR(ImageFill::Area(fan), amount, 1e-4f)
                        << static_cast<int>(method) << " origin " << origin << " amount " << amount;
                }
    EXPECT_NEAR(ImageFill::Area(ImageFill::Fan({FillMethod::Horizontal, 0, true, 0.3f})), 0.3f,
                1e-6f);
    EXPECT_NEAR(ImageFill::Area(ImageFill::Fan({})), 1.f, 1e-6f) << "an unfilled image shows whole";
}

TEST(ImageFillShape, StartsFromItsOriginAndTurnsTheRightWay) {
    struct Case {
        FillSettings fill;
        Vec2 inside, outside;  // unit coordinates, y down
    };
    // For example, a horizontal fill of 0.3 from origin 1 covers x from 0.7 to 1, so 0.9 is inside
    // and 0.5 is not. In the last case the turn starts at the right, and three quarters clockwise
    // leave out only the upper right.
    const Case cases[] = {
        {{FillMethod::Horizontal, 0, true, 0.3f}, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {{FillMethod::Horizontal, 1, true, 0.3f}, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {{FillMethod::Vertical, 0, true, 0.3f}, {0.5f, 0.9f}, {0.5f, 0.5f}},  // from the bottom
        {{FillMethod::Vertical, 1, true, 0.3f}, {0.5f, 0.1f}, {0.5f, 0.5f}},
        // From the bottom, a quarter turn clockwise on screen sweeps the lower left.
        {{FillMethod::Radial360, 0, true, 0.25f}, {0.3f, 0.8f}, {0.7f, 0.8f}},
        {{FillMethod::Radial360, 0, false, 0.25f}, {0.7f, 0.8f}, {0.3f, 0.8f}},
        // From the top, clockwise: upper right first.
        {{FillMethod::Radial360, 2, true, 0.25f}, {0.7f, 0.2f}, {0.3f, 0.2f}},
        {{FillMethod::Radial360, 1, true, 0.75f}, {0.2f, 0.2f}, {0.9f, 0.2f}},
    };
    for (const auto& c : cases) {
        auto fan = ImageFill::Fan(c.fill);
        EXPECT_TRUE(FanCovers(fan, c.inside))
            << static_cast<int>(c.fill.method) << " origin " << c.fill.origin;
        EXPECT_FALSE(FanCovers(fan, c.outside))
            << static_cast<int>(c.fill.method) << " origin " << c.fill.origin;
    }
}

}  // namespace

/*
 * Checks how anchors, margins, pivots and the canvas scale turn into rectangles. Anchors,
 * positions and pivots count upwards from the bottom-left, while the rectangles compared here
 * start at the top-left with y growing downwards. Most tests build controls on a shared small
 * canvas, change the screen size through the event system, then read rect() for canvas units or
 * screenRect() for pixels. The scale tests make an engine of their own and check the factor that
 * links the two units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

using namespace hw;

namespace {

// The caller's text goes into each failure, because the reported line is in this helper and not in
// the test.
void ExpectRect(const UiRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.min.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.size.x, w, 1e-3f) << what;
    EXPECT_NEAR(r.size.y, h, 1e-3f) << what;
}

// A 400 x 200 canvas that follows the screen's width.
struct SmallCanvas : ::testing::Test {
    Engine engine;
    // The engine must stay declared above these references, since their initializers use it. The
    // final 0 matches the width alone, so the scale is screen width / 400.
    GameObject& canvas = UiBuilder::CreateCanvas(engine, "Canvas", {400.f, 200.f}, 0.f);
    EventSystem& events = EventSystem::Of(engine);
};

TEST_F(SmallCanvas, CornerAnchoredControlsFollowTheirCornersAfterAResize) {
    struct Case {
        Vec2 anchor, position;
        // Rectangles in screen pixels before and after the resize to 800 x 300 (scale 2,
        // so the canvas becomes 400 x 150 units).
        UiRect before, after;
    };
    // Position runs from the anchor to the control's matching corner. Fourth case: the right edge
    // is at 400 - 10 = 390, so left is 340; the bottom is at 200 - 10 = 190, so top is 170.
    // Resized, the top is (150 - 10 - 20) * 2 = 240.
    const Case cases[] = {
        {{0, 1}, {10, -10}, {{10, 10}, {50, 20}}, {{20, 20}, {100, 40}}},
        {{1, 1}, {-10, -10}, {{340, 10}, {50, 20}}, {{680, 20}, {100, 40}}},
        {{0, 0}, {10, 10}, {{10, 170}, {50, 20}}, {{20, 240}, {100, 40}}},
        {{1, 0}, {-10, 10}, {{340, 170}, {50, 20}}, {{680, 240}, {100, 40}}},
        {{0.5f, 0.5f}, {0, 0}, {{175, 90}, {50, 20}}, {{350, 130}, {100, 40}}},
    };
    std::vector<RectTransform*> controls;
    for (const auto& c : cases)
        controls.push_back(
            UiBuilder::CreateImage(canvas, "C", c.anchor, c.position, {50, 20}).rectTransform());
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& b = cases[i].before;
        ExpectRect(controls[i]->screenRect(), b.min.x, b.min.y, b.size.x, b.size.y, "before");
    }
    events.setScreenSize({800.f, 300.f});
    for (size_t i = 0; i < controls.size(); ++i) {
        // The resized rectangles don't overlap, so a ray through one centre can meet only that
        // control.
        const auto& a = cases[i].after;
        ExpectRect(controls[i]->screenRect(), a.min.x, a.min.y, a.size.x, a.size.y, "after");
        // Hit-testing uses the same rectangles.
        EXPECT_EQ(events.raycast(a.center()), controls[i]->gameObject().getComponent<Image>());
    }
}

TEST_F(SmallCanvas, StretchedPanelsKeepTheirMarginsAndChildrenLayOutInsideThem) {
    // The first pair is the left and bottom margin, the second the right and top: width 400 - 20 -
    // 40 = 340, height 200 - 30 - 10 = 160, top 10.
    GameObject& panel = UiBuilder::CreateStretched(canvas, "Panel", {20, 30}, {40, 10});
    GameObject& bar = UiBuilder::CreateStretched(panel, "Bar", {5, 5}, {5, 5});
    GameObject& pinned = UiBuilder::CreateElement(panel, "Pin", {1, 1}, {0, 0}, {30, 30});
    ExpectRect(panel.getComponent<RectTransform>()->rect(), 20, 10, 340, 160, "panel");
    ExpectRect(bar.getComponent<RectTransform>()->rect(), 25, 15, 330, 150, "bar");
    // The panel's right edge is at 20 + 340 = 360, so a 30-wide pin starts at 330.
    ExpectRect(pinned.getComponent<RectTransform>()->rect(), 330, 10, 30, 30, "pin");

    events.setScreenSize({800.f, 400.f});  // twice the size: canvas units stay, pixels double
    ExpectRect(bar.getComponent<RectTransform>()->rect(), 25, 15, 330, 150, "bar units");
    ExpectRect(bar.getComponent<RectTransform>()->screenRect(), 50, 30, 660, 300, "bar pixels");

    // A plain object in between (no RectTransform) passes its parent's rectangle through.
    GameObject& group = engine.createObject("Group", &panel.transform());
    GameObject& inner = UiBuilder::CreateStretched(group, "Inner");
    ExpectRect(inner.getComponent<RectTransform>()->rect(), 20, 10, 340, 160, "inner");
}

TEST(CanvasScale, BlendsWidthAndHeightByTheMatchFactor) {
    struct Case {
        Vec2 screen;
        float match, scale;
    };
    // The blend is geometric: ratios 800 / 400 = 2 and 200 / 200 = 1 give sqrt(2) halfway, where a
    // plain average would give 1.5.
    const Case cases[] = {
        {{800, 200}, 0.f, 2.f},   {{800, 200}, 1.f, 1.f}, {{800, 200}, 0.5f, std::sqrt(2.f)},
        {{200, 100}, 0.5f, 0.5f}, {{0, 0}, 0.5f, 1.f},  // no screen size yet: the reference size
    };
    Engine engine;
    Canvas& c = engine.createObject("Canvas").addComponent<Canvas>();
    c.referenceResolution = {400, 200};
    for (const auto& k : cases) {
        c.setScreenSize(k.screen);
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-5f) << k.screen.x << "x" << k.screen.y;
        EXPECT_NEAR(c.rect().size.x * c.scaleFactor(), c.screenSize().x, 1e-3f);
    }
}

TEST(CanvasScale, ACanvasMadeAfterTheResizeTakesTheScreenSize) {
    Engine engine;
    // No canvas exists yet to be told of this size, so the one made next has to pick it up itself.
    EventSystem::Of(engine).setScreenSize({960, 540});
    GameObject& o = UiBuilder::CreateCanvas(engine, "Late");
    EXPECT_FLOAT_EQ(o.getComponent<Canvas>()->scaleFactor(), 0.5f);
}

}  // namespace

// A graphic turns about its pivot, whose fractions count from the rectangle's
// bottom-left corner as the anchors do: a pivot at the bottom-left is the corner at
// the bottom of the screen rectangle, and a centred pivot its centre.
TEST_F(SmallCanvas, AGraphicTurnsAboutItsPivotMeasuredFromTheBottomLeft) {
    Image& image =
        UiBuilder::CreateImage(canvas, "Wheel", {0.f, 0.f}, {10.f, 10.f}, {80.f, 60.f}, Vec4(1.f));
    const UiRect r = image.screenRect();
    struct Case {
        Vec2 pivot, at;
    };
    for (const Case& c : {Case{{0.f, 0.f}, {r.min.x, r.max().y}}, Case{{0.5f, 0.5f}, r.center()},
                          Case{{1.f, 1.f}, {r.max().x, r.min.y}}}) {
        image.rectTransform()->pivot = c.pivot;
        // The anchored position places the pivot, so it must move by the same share of the size or
        // the rectangle would shift. For the centred pivot: 10 + 40 = 50 and 10 + 30 = 40.
        image.rectTransform()->anchoredPosition = {10.f + 80.f * c.pivot.x,
                                                   10.f + 60.f * c.pivot.y};
        ExpectRect(image.screenRect(), r.min.x, r.min.y, r.size.x, r.size.y, "the same place");
        EXPECT_NEAR(image.screenPivot().x, c.at.x, 1e-3f);
        EXPECT_NEAR(image.screenPivot().y, c.at.y, 1e-3f);
    }
}

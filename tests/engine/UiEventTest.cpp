/*
 * Drives the UI event system with scripted pointers on a small canvas and checks which object
 * receives each event, and in what order. Controls built by the fixture carry a recorder, and all
 * recorders append to one journal as pointerDown, pointerMove and pointerUp deliver their events;
 * a test then empties the journal with take() and compares it with the expected list. Other tests
 * ask targetAt() directly or count a button's onClick calls. Pointer positions start at the
 * canvas's top-left corner, with y growing downwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

using namespace hw;

namespace {

// Writes every pointer event it gets as "<object>.<Event>[#id]" into a shared journal.
class Recorder : public Behaviour, public PointerHandler {
  public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerDown(const PointerEvent& e) override { note("Down", e); }
    void OnPointerUp(const PointerEvent& e) override { note("Up", e); }
    void OnPointerClick(const PointerEvent& e) override { note("Click", e); }
    void OnPointerEnter(const PointerEvent& e) override { note("Enter", e); }
    void OnPointerExit(const PointerEvent& e) override { note("Exit", e); }
    void OnDrag(const PointerEvent& e) override {
        note("Drag", e);
        lastDelta = e.delta;
    }
    // Holds the latest drag only, and stays zero until the first one, which lets a test show that
    // a control was never dragged.
    Vec2 lastDelta{0.f};

  private:
    // The pointer id is part of each entry, so events of two pointers on the same control stay
    // distinguishable.
    void note(const char* what, const PointerEvent& e) {
        journal_.push_back(gameObject().name() + "." + what + "#" + std::to_string(e.pointerId));
    }
    // A reference to the fixture's list, not a copy: entries of different controls land in one
    // sequence, so the order between controls can be checked.
    std::vector<std::string>& journal_;
};

// A 400 x 200 canvas at scale 1 with a helper for square controls.
struct UiEvents : ::testing::Test {
    Engine engine;
    // The engine is declared above because members are built in declaration order and both the
    // canvas and the event system need it.
    GameObject& canvas = UiBuilder::CreateCanvas(engine, "Canvas", {400.f, 200.f});
    EventSystem& events = EventSystem::Of(engine);
    std::vector<std::string> journal;

    // A 40 x 40 control whose top-left corner is at (x, y).
    GameObject& control(const std::string& name, float x, float y, GameObject* parent = nullptr) {
        // Callers give y downwards from the top, while the rectangle is anchored at {0, 1} with y
        // upwards, hence the minus sign. With y = 10 the control covers canvas y 10 to 50.
        Image& image =
            UiBuilder::CreateImage(parent ? *parent : canvas, name, {0, 1}, {x, -y}, {40, 40});
        image.gameObject().addComponent<Recorder>(journal);
        return image.gameObject();
    }
    // Leaves the journal empty, so a second comparison in the same test sees only the events since
    // the first.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

TEST_F(UiEvents, APressAndReleaseOnOneControlIsAClick) {
    // The control covers 10 to 50 on both axes, so all three positions are inside it. Even the
    // small move of (5, 2) is a drag and does not spoil the click, and the exit comes last because
    // the pointer's hover ends with its release.
    control("Gas", 10, 10);
    events.pointerDown(3, {20, 20});
    events.pointerMove(3, {25, 22});
    auto up = events.pointerUp(3, {30, 30});
    EXPECT_TRUE(up.clicked);
    EXPECT_EQ(take(), (Journal{"Gas.Enter#3", "Gas.Down#3", "Gas.Drag#3", "Gas.Up#3", "Gas.Click#3",
                               "Gas.Exit#3"}));
}

TEST_F(UiEvents, AReleaseOutsideThePressedControlSendsUpButNoClick) {
    GameObject& a = control("A", 10, 10);
    control("B", 100, 10);
    events.pointerDown(1, {20, 20});
    // A ends at x = 50 and B starts at x = 100, so this move changes the hover from A to B. The
    // press stays with A, which therefore still gets the drag, after the exit and enter, and later
    // the up.
    events.pointerMove(1, {110, 20});
    EXPECT_EQ(events.pressedObject(1), &a);  // still pressed while over B
    auto overB = events.pointerUp(1, {110, 20});
    EXPECT_FALSE(overB.clicked);
    EXPECT_EQ(take(), (Journal{"A.Enter#1", "A.Down#1", "A.Exit#1", "B.Enter#1", "A.Drag#1",
                               "A.Up#1", "B.Exit#1"}));

    // There is no move before this release, so A is still hovered when the pointer comes up over
    // nothing: its exit follows the up, unlike above, where the move had already sent it.
    events.pointerDown(1, {20, 20});
    auto overNothing = events.pointerUp(1, {300, 150});
    EXPECT_FALSE(overNothing.clicked);
    EXPECT_FALSE(overNothing.target);
    EXPECT_EQ(take(), (Journal{"A.Enter#1", "A.Down#1", "A.Up#1", "A.Exit#1"}));
}

TEST_F(UiEvents, TwoPointersPressTwoControlsAtOnce) {
    GameObject& gas = control("Gas", 300, 100);
    GameObject& wheel = control("Wheel", 20, 100);
    events.pointerDown(1, {310, 110});
    events.pointerDown(2, {30, 110});
    EXPECT_EQ(events.pressedObject(1), &gas);
    EXPECT_EQ(events.pressedObject(2), &wheel);
    events.pointerMove(2, {40, 120});  // steering drags only the wheel
    // The delta is the step from the pointer's last position, (40, 120) minus (30, 110).
    EXPECT_EQ(wheel.getComponent<Recorder>()->lastDelta, Vec2(10, 10));
    EXPECT_EQ(gas.getComponent<Recorder>()->lastDelta, Vec2(0));
    events.pointerUp(1, {310, 110});
    EXPECT_TRUE(events.isPointerDown(2));
    EXPECT_FALSE(events.isPointerDown(1));
    events.pointerUp(2, {40, 120});
    EXPECT_EQ(take(), (Journal{"Gas.Enter#1", "Gas.Down#1", "Wheel.Enter#2", "Wheel.Down#2",
                               "Wheel.Drag#2", "Gas.Up#1", "Gas.Click#1", "Gas.Exit#1",
                               "Wheel.Up#2", "Wheel.Click#2", "Wheel.Exit#2"}));
}

TEST_F(UiEvents, ADisabledButtonCatchesThePointerButNeverClicks) {
    struct Case {
        const char* what;
        void (*disable)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"component disabled", [](Button& b) { b.setEnabled(false); }},
    };
    for (const auto& c : cases) {
        // The button covers x 10 to 90 and y 10 to 50, so the presses at (50, 30) hit its middle.
        Button& button =
            UiBuilder::CreateButton(canvas, "Continue", {0, 1}, {10, -10}, {80, 40}, "CONTINUE");
        int clicks = 0;
        button.onClick.addListener([&clicks] { ++clicks; });
        c.disable(button);
        events.pointerDown(1, {50, 30});
        auto up = events.pointerUp(1, {50, 30});
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_FALSE(button.Click()) << c.what;
        EXPECT_EQ(clicks, 0) << c.what;
        // Both switches are turned back on, whichever one the case had turned off. The click that
        // follows proves that the earlier silence came from the switch and not from a missed
        // position.
        button.interactable = true;
        button.setEnabled(true);
        events.pointerDown(1, {50, 30});
        events.pointerUp(1, {50, 30});
        EXPECT_EQ(clicks, 1) << c.what << ": enabled again, it clicks";
        // The next case builds its button in the same place, so this one has to be gone first. Its
        // listener also refers to clicks, which ends with this pass.
        engine.destroyImmediate(button.gameObject());
    }
}

TEST_F(UiEvents, TheFrontMostControlTakesThePointer) {
    // A has a child; B, a later sibling of A, overlaps both; C lies under B but is
    // only a picture and lets pointers through (no raycast target).
    GameObject& a = control("A", 10, 10);
    GameObject& child = control("Child", 10, 10, &a);  // at 20,20 on the canvas
    GameObject& b = control("B", 30, 30);
    // C is made after B and also covers (45, 45) and (68, 68), so those cases expect B only
    // because C's raycastTarget is off.
    control("C", 35, 35).getComponent<Image>()->raycastTarget = false;
    struct Case {
        Vec2 at;
        GameObject* expected;
    };
    const Case cases[] = {
        {{12, 12}, &a},      // only A
        {{25, 25}, &child},  // the child draws over its parent
        {{45, 45}, &b},      // the later sibling draws over A's child
        {{68, 68}, &b},      // C lets the pointer through to B
        {{200, 150}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(events.targetAt(c.at), c.expected) << c.at.x << "," << c.at.y;
}

TEST_F(UiEvents, InactiveObjectsAndCanvasesAreNotHit) {
    GameObject& under = control("Under", 10, 10);
    // Over sits under a plain parent at the same canvas position as Under, so hiding the parent
    // tests that activity is inherited.
    GameObject& screen = engine.createObject("Screen", &canvas.transform());
    GameObject& over = control("Over", 10, 10, &screen);
    EXPECT_EQ(events.targetAt({20, 20}), &over);
    screen.setActive(false);  // a screen is hidden
    EXPECT_EQ(events.targetAt({20, 20}), &under);
    over.getComponent<Image>()->setEnabled(false);
    // With the screen active again, the disabled image is the only thing left that keeps Over from
    // being hit.
    screen.setActive(true);
    EXPECT_EQ(events.targetAt({20, 20}), &under) << "a disabled image is not hit";
    canvas.setActive(false);
    EXPECT_EQ(events.targetAt({20, 20}), nullptr);
    EXPECT_FALSE(events.pointerDown(1, {20, 20}).target);
    EXPECT_TRUE(take().empty());
}

TEST_F(UiEvents, CaptionsAndPicturesInsideAButtonPassEventsToIt) {
    Button& button = UiBuilder::CreateButton(canvas, "Play", {0, 1}, {10, -10}, {100, 50}, "PLAY");
    // An icon with its own raycast-target image but no handler, over the caption.
    UiBuilder::CreateImage(button.gameObject(), "Icon", {0, 1}, {0, 0}, {20, 20});
    int clicks = 0;
    button.onClick.addListener([&clicks] { ++clicks; });
    // The first point is the button's centre; the second lies in the icon, which covers 10 to 30
    // on both axes. Each press and release adds one click, giving two.
    for (Vec2 at : {Vec2(60, 35), Vec2(15, 15)}) {
        EXPECT_EQ(events.targetAt(at), &button.gameObject());
        events.pointerDown(4, at);
        EXPECT_TRUE(button.isPressed());
        events.pointerUp(4, at);
        EXPECT_FALSE(button.isPressed());
    }
    EXPECT_EQ(clicks, 2);
}

// Both controls cover the same square on their canvases, so only the sort order separates them.
// The canvas with the higher order also becomes the main one.
TEST_F(UiEvents, AHigherSortOrderCanvasIsHitFirst) {
    control("Back", 10, 10);
    GameObject& top = UiBuilder::CreateCanvas(engine, "Popup", {400.f, 200.f});
    top.getComponent<Canvas>()->sortOrder = 5;
    GameObject& front = control("Front", 10, 10, &top);
    EXPECT_EQ(events.targetAt({20, 20}), &front);
    EXPECT_EQ(events.mainCanvas(), top.getComponent<Canvas>());
}

TEST_F(UiEvents, AListenerMayDestroyItsButtonOrOpenAnotherScreen) {
    Button& close = UiBuilder::CreateButton(canvas, "Close", {0, 1}, {10, -10}, {80, 40}, "X");
    GameObject& next = control("Next", 10, 10);
    // Next covers part of the button and is the later sibling, so while active it would take the
    // press at (20, 20) itself.
    next.setActive(false);
    // Runs inside pointerUp, which must finish without using the destroyed button: the result
    // still says clicked, but its target is null. After this, close refers to a dead object and
    // must not be touched.
    close.onClick.addListener([&] {
        next.setActive(true);
        engine.destroyImmediate(close.gameObject());
    });
    events.pointerDown(2, {20, 20});
    auto up = events.pointerUp(2, {20, 20});
    EXPECT_TRUE(up.clicked);
    EXPECT_FALSE(up.target) << "the clicked object is gone";
    EXPECT_EQ(events.targetAt({20, 20}), &next);
}

TEST_F(UiEvents, ThePrimaryPointerKeepsHoveringAfterItsUpAndCancelNeverClicks) {
    control("A", 10, 10);
    events.pointerMove(EventSystem::PrimaryPointer, {20, 20});
    events.pointerDown(EventSystem::PrimaryPointer, {20, 20});
    events.pointerUp(EventSystem::PrimaryPointer, {20, 20});
    // The primary pointer, written as #0, is still hovering over A at this point, so A is entered
    // a second time by pointer 7. Only cancelAll sends the exit for #0; pointer 7 gets an up
    // without a click, then its exit.
    events.pointerDown(7, {25, 25});
    events.cancelAll();
    EXPECT_EQ(take(), (Journal{"A.Enter#0", "A.Down#0", "A.Up#0", "A.Click#0", "A.Enter#7",
                               "A.Down#7", "A.Exit#0", "A.Up#7", "A.Exit#7"}));
    EXPECT_FALSE(events.isPointerDown(7));
}

}  // namespace

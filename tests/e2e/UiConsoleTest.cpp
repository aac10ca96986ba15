/*
 * Checks how a scene's buttons, pedals and keys respond to console commands, without a window.
 * Each test hands a whole script to a new game process and looks at the answers only after it has
 * ended. Answers are picked out by a key they contain, such as "click" or "value", and keep the
 * order of the script, so an index in a check counts the commands of that kind. Adding or moving a
 * command therefore shifts the indexes after it.
 */
#include <gtest/gtest.h>

#include "tests/support/GameRun.h"

using haulway::testing::GameRun;
using haulway::testing::RunGame;
using haulway::testing::TempFolder;

namespace {

// Every call starts from a new folder and a new process, so clicks and held keys do not carry over
// from one test to another. The folder object lives until the run has returned.
GameRun RunUiScene(const std::string& script) {
    TempFolder work;
    return RunGame(script, "--scene UiTest --data-dir " + (work / "data").string(), work);
}

// In the UiTest scene (1920 x 1080): the Brake pedal covers x 40..200 and the Gas
// pedal x 1720..1880, both y 800..1040; Play is centred, Locked 180 below it.

TEST(UiConsole, ClickRunsAButtonsListenersOnlyWhenItCanBePressed) {
    auto run = RunUiScene(
        "click Canvas/Play\n"
        "click Canvas/Play\n"
        "click Canvas/Locked\n"
        "get Canvas/Play Button.clicks\n"
        "get Canvas/Locked Button.clicks\n"
        "get Canvas/Label Text.text\n"
        "tree\n");
    // The refused click on Locked is a normal answer with a reason, not an error, so the exit code
    // stays 0.
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto clicks = run.with("click");
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0]["clicked"], true);
    EXPECT_EQ(clicks[2]["clicked"], false);
    EXPECT_EQ(clicks[2]["reason"], "not interactable");
    auto values = run.with("value");
    EXPECT_EQ(values.at(0)["value"], 2);
    EXPECT_EQ(values.at(1)["value"], 0);
    EXPECT_EQ(values.at(2)["value"], "CLICKED 2");
    // Stays false both when the label is missing from the tree and when its text differs, so one
    // check covers the two.
    bool labelListed = false;
    auto tree = run.with("objects").at(0);
    for (auto& o : tree["objects"])
        if (o["path"] == "Canvas/Label") labelListed = o["text"] == "CLICKED 2";
    EXPECT_TRUE(labelListed);
}

TEST(UiConsole, PressAndReleaseHoldTwoControlsAtOnce) {
    auto run = RunUiScene(
        "press Canvas/Gas\n"
        "press Canvas/Brake\n"
        "frames 30\n"
        "get Canvas/Gas UiTestProbe.held\n"
        "get Canvas/Brake UiTestProbe.held\n"
        "release Canvas/Gas\n"
        "get Canvas/Gas UiTestProbe.held\n"
        "get Canvas/Brake UiTestProbe.held\n"
        "release Canvas/Brake\n"
        "get Canvas/Brake UiTestProbe.clicks\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto presses = run.with("press");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0]["target"], "Canvas/Gas");
    EXPECT_EQ(presses[1]["target"], "Canvas/Brake");
    // Each press gets a pointer of its own, which is what lets one control be released while the
    // other stays down.
    EXPECT_NE(presses[0]["pointer"], presses[1]["pointer"]);
    auto values = run.with("value");
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0]["value"], true);
    EXPECT_EQ(values[1]["value"], true);
    EXPECT_EQ(values[2]["value"], false);
    EXPECT_EQ(values[3]["value"], true) << "releasing the gas leaves the brake held";
    // A press released on the same control counts as one click.
    EXPECT_EQ(values[4]["value"], 1);
}

// Pointer 1 goes down at the middle of Gas (x 1800 lies in 1720..1880, y 920 in 800..1040) and
// pointer 2 at the middle of Brake. Pointer 2 then moves to 960, 100, outside both pedals, and is
// released there, while pointer 1 is released where it went down.
TEST(UiConsole, PointersAtCanvasCoordinatesReleasedOutsideDoNotClick) {
    auto run = RunUiScene(
        "pointer down 1800 920 1\n"
        "pointer down 120 920 2\n"
        "pointer move 960 100 2\n"
        "pointer up 960 100 2\n"
        "pointer up 1800 920 1\n"
        "get Canvas/Brake UiTestProbe.ups\n"
        "get Canvas/Brake UiTestProbe.clicks\n"
        "get Canvas/Gas UiTestProbe.clicks\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto pointers = run.with("pointer");
    ASSERT_EQ(pointers.size(), 5u);
    EXPECT_EQ(pointers[0]["target"], "Canvas/Gas");
    EXPECT_EQ(pointers[1]["target"], "Canvas/Brake");
    // Answers 3 and 4 are the two releases, in script order: pointer 2 off the brake, then pointer
    // 1 on the gas.
    EXPECT_EQ(pointers[3]["clicked"], false);
    EXPECT_EQ(pointers[4]["clicked"], true);
    auto values = run.with("value");
    // The release goes to the control that was pressed, even with the pointer elsewhere; only the
    // click is withheld.
    EXPECT_EQ(values.at(0)["value"], 1) << "the brake got its up";
    EXPECT_EQ(values.at(1)["value"], 0);
    EXPECT_EQ(values.at(2)["value"], 1);
}

// The first reading comes before any frame has run and still shows 0, though Up is already down.
// After one frame throttle is 1 and steer is -1 for Left.
TEST(UiConsole, KeysReachTheInputActionsOnTheNextFrame) {
    auto run = RunUiScene(
        "key down Up\n"
        "key down Left\n"
        "get - InputSystem.throttle\n"
        "frames 1\n"
        "get - InputSystem.throttle\n"
        "get - InputSystem.steer\n"
        "key up Up\n"
        "key down Escape\n"
        "frames 1\n"
        "get - InputSystem.throttle\n"
        "get - InputSystem.held\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto values = run.with("value");
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0]["value"], 0.0);
    EXPECT_EQ(values[1]["value"], 1.0);
    EXPECT_EQ(values[2]["value"], -1.0);
    EXPECT_EQ(values[3]["value"], 0.0);
    // Left is still down here, yet the list holds just the pause action, so steering is not
    // reported in it.
    EXPECT_EQ(values[4]["value"], nlohmann::json::array({"pause"}));
}

TEST(UiConsole, AKeyNameNoKeyHasIsAnError) {
    auto run = RunUiScene(
        "key down Esc\n"
        "key up Jump\n"
        "key down Escape\n"
        "key down pad:start\n"
        "frames 1\n"
        "get - InputSystem.held\n");
    // An error does not stop the script: the later commands still run, and the process ends with 3
    // instead of 0.
    EXPECT_EQ(run.exitCode, 3);
    auto errors = run.with("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]["error"], "key: no key named 'Esc'");
    EXPECT_EQ(errors[1]["error"], "key: no key named 'Jump'");
    // Only the two accepted keys, Escape and pad:start, answer with "key"; the refused ones answer
    // with "error" alone.
    EXPECT_EQ(run.with("key").size(), 2u);
    // Two keys are down, but the action is listed once.
    EXPECT_EQ(run.with("value").at(0)["value"], nlohmann::json::array({"pause"}));
}

// Of the ten commands only the first press and the final `frames` succeed, which leaves eight
// errors. Numbers 6 and 7 are the last two, from `screenshot` and `profile`.
TEST(UiConsole, BadUiCommandsAreAnsweredWithErrorsAndTheRunGoesOn) {
    auto run = RunUiScene(
        "click Canvas/Nothing\n"
        "click Canvas/Gas\n"    // not a button
        "release Canvas/Gas\n"  // never pressed
        "press Canvas/Gas\n"
        "press Canvas/Gas\n"  // already held
        "pointer sideways 1 2\n"
        "pointer down x 2\n"
        "screenshot shot.png\n"  // headless: no window
        "profile\n"              // no renderer to tell of
        "frames 1\n");
    EXPECT_EQ(run.exitCode, 3);
    auto errors = run.with("error");
    ASSERT_EQ(errors.size(), 8u);
    EXPECT_EQ(errors[6]["error"], "screenshot needs a window");
    EXPECT_EQ(errors[7]["error"], "profile: the renderer's figures need a window");
    // The one requested frame still ran after all the errors, and none of the failed commands
    // advanced the count.
    EXPECT_EQ(run.with("frame").back()["frame"], 1);
}

}  // namespace

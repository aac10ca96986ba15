// The menu and the scene flow: continue, a new game in a city, the input modes,
// the web links and the popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/ChosenModeMark.h"
#include "game/hud/SelectControsType.h"
#include "game/menu/ChooseLocation.h"
#include "game/menu/LoadGameManager.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/StoredRecords.h"
#include "game/widgets/OpenUrl.h"
#include "game/widgets/Popup.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

struct MenuFlowTest : testing::DriveFixture {
    // Loads the scene at once and runs two frames, so that the menu's components have updated
    // before a test reads its buttons.
    void openMenu() {
        engine->loadSceneNow("Menu");
        engine->stepFrames(2);
    }
    // The path must name an object that exists and carries a Button, as the reference is taken
    // from it directly.
    hw::Button& button(const std::string& path) {
        hw::GameObject* o = engine->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->getComponent<hw::Button>();
    }
};

TEST_F(MenuFlowTest, ContinueIsOfferedOnlyAfterAnInGameSave) {
    openMenu();
    EXPECT_FALSE(button("Menu/Continue").enabled());
    EXPECT_LT(button("Menu/Continue").tint().w, 1.f) << "and it looks it";
    driven();
    button("Menu/Cities/GENEVA").Click();
    // The click only asks for the game scene; the frames after it carry out the change, so the
    // scene name is checked after them.
    engine->stepFrames(5);
    ASSERT_EQ(engine->sceneName(), "Game");
    EXPECT_EQ(dc().location, DataContainer::Location::GENEVA);
    gm().SaveGame();
    gm().MenuClick();
    engine->stepFrames(2);
    EXPECT_TRUE(button("Menu/Continue").enabled());
}

TEST_F(MenuFlowTest, ChoosingACityDropsTheSavedDriveAndWritesTheFileAtOnce) {
    openMenu();
    // Set by hand to stand for a saved drive, so that the click has something to clear.
    dc().loadGame = true;
    button("Menu/Cities/BERN").Click();
    EXPECT_FALSE(dc().loadGame);
    // No frame runs between the click and this read, so the file can hold the new city only if the
    // click itself wrote it.
    auto read = DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(
        (folder / DataContainer::FileName).string());
    EXPECT_FALSE(read.loadGame);
    EXPECT_EQ(read.location, DataContainer::Location::BERN);
}

TEST_F(MenuFlowTest, InputModeChangesTheRecordInTheMenuAndTheTruckInAGame) {
    openMenu();
    button("Menu/Mode ARROWS").Click();
    EXPECT_EQ(dc().controlType, DataContainer::ControlTypes::ARROW);
    driven();
    button("Menu/Cities/LYON").Click();
    engine->stepFrames(5);
    // The mode was chosen before any truck existed, so the truck must have taken it from the
    // record when the drive started.
    EXPECT_FALSE(player().useSteeringWheel);
    button("HUD/PauseButton").Click();
    // The mode is changed below with the clock stopped, so the truck has to take it from the click
    // and not from game time passing.
    EXPECT_EQ(timeScale(), 0.f);
    button("HUD/PauseScreen/Mode WHEEL").Click();
    EXPECT_TRUE(player().useSteeringWheel);
    // Changing the mode empties the picture name, and Resume fills it again from the game master's
    // steeringWheel, which is why the two are compared only after the resume.
    EXPECT_TRUE(player().steeringWheelPicture.empty()) << "drawn again from the next resume";
    button("HUD/PauseScreen/Resume").Click();
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_FALSE(engine->find("HUD/PauseScreen")->activeSelf());
    EXPECT_EQ(player().steeringWheelPicture, gm().steeringWheel);
}

// The chosen mode's button stands out from the other two, in the menu and on the
// pause screen alike, and follows a new choice from the next frame.
TEST_F(MenuFlowTest, TheChosenInputModeStandsOut) {
    // Joins the names of the marked buttons, so comparing with one name also proves that the
    // others are unmarked: with two marks the result would be WHEELTILT. A button that is not
    // found adds nothing.
    auto marked = [&](const std::string& screen) {
        std::string out;
        for (const char* mode : {"WHEEL", "ARROWS", "TILT"}) {
            hw::GameObject* o = engine->find(screen + "/Mode " + mode);
            if (o && o->getComponent<ChosenModeMark>()->chosen()) out += mode;
        }
        return out;
    };
    openMenu();
    EXPECT_EQ(marked("Menu"), "WHEEL");
    button("Menu/Mode TILT").Click();
    // The colours compared below are those after this frame, when the marks have followed the
    // click.
    engine->stepFrames(1);
    EXPECT_EQ(marked("Menu"), "TILT");
    const auto* tilt = engine->find("Menu/Mode TILT")->getComponent<hw::Image>();
    const auto* wheel = engine->find("Menu/Mode WHEEL")->getComponent<hw::Image>();
    EXPECT_NE(tilt->color, wheel->color);
    driven();
    button("Menu/Cities/LYON").Click();
    engine->stepFrames(5);
    // Read before the pause screen is opened, so the mode chosen in the menu must already be
    // marked there.
    EXPECT_EQ(marked("HUD/PauseScreen"), "TILT");
    button("HUD/PauseButton").Click();
    ASSERT_TRUE(button("HUD/PauseScreen/Mode ARROWS").Click());
    // No frame runs after the click, so chosen() has to answer with the new mode straight away.
    EXPECT_EQ(marked("HUD/PauseScreen"), "ARROWS");
}

// While the pause screen is open, a touch on the buttons along the top reaches the
// pause screen, not the map, horn or light buttons beneath it.
TEST_F(MenuFlowTest, ThePauseScreenCoversTheButtonsAlongTheTop) {
    driven();
    openMenu();
    button("Menu/Cities/LYON").Click();
    engine->stepFrames(5);
    auto& events = hw::EventSystem::Of(*engine);
    // Takes the point from the laid-out rectangle, so the test holds wherever the layout puts the
    // button.
    auto centreOf = [&](const std::string& path) {
        return engine->find(path)->getComponent<hw::RectTransform>()->screenRect().center();
    };
    const hw::Vec2 map = centreOf("HUD/MapButton");
    // The control for the checks below: the same kind of touch does reach the button while no
    // pause screen is open, so a miss later is due to the screen covering it.
    EXPECT_EQ(events.targetAt(map), engine->find("HUD/MapButton")) << "reachable while driving";
    button("HUD/PauseButton").Click();
    ASSERT_TRUE(engine->find("HUD/PauseScreen")->activeInHierarchy());
    for (const char* path : {"HUD/MapButton", "HUD/HornButton", "HUD/LightButton"}) {
        hw::GameObject* hit = events.targetAt(centreOf(path));
        EXPECT_NE(hit, engine->find(path)) << path;
    }
}

// A career whose cash fell below zero is lost: Continue is off, and a new game asks
// before it starts a new career (the reset of a restart). NO leaves everything as it is.
TEST_F(MenuFlowTest, ALostCareerOffersNoContinueAndAsksBeforeANewOne) {
    driven();
    openMenu();
    // With a saved drive on record, only the negative cash can be the reason that Continue is off.
    dc().loadGame = true;
    dc().userCash = -50;
    // The unlocked truck and the engine level are progress that NO must keep and YES must wipe;
    // both are checked again after the answers.
    dc().trucksData[3].isUnlocked = true;
    dc().trucksData[0].upgData.engine = 4;
    engine->stepFrames(1);
    EXPECT_FALSE(button("Menu/Continue").enabled());

    button("Menu/Cities/MILAN").Click();
    engine->stepFrames(1);
    hw::GameObject* dialog = engine->find("Menu/ConfirmDialog");
    ASSERT_TRUE(dialog->activeInHierarchy());
    EXPECT_EQ(engine->find("Menu/ConfirmDialog/Box/Question")->getComponent<hw::Text>()->text,
              "START A NEW CAREER?");
    EXPECT_NE(
        engine->find("Menu/ConfirmDialog/Box/Detail")->getComponent<hw::Text>()->text.find("LOST"),
        std::string::npos);
    button("Menu/ConfirmDialog/Box/No").Click();
    engine->stepFrames(1);
    EXPECT_FALSE(dialog->activeInHierarchy());
    EXPECT_EQ(engine->sceneName(), "Menu");
    // Still the lost career's cash: neither the click on the city nor the NO may reset anything.
    EXPECT_EQ(dc().userCash, -50);
    EXPECT_TRUE(dc().trucksData[3].isUnlocked);

    button("Menu/Cities/MILAN").Click();
    button("Menu/ConfirmDialog/Box/Yes").Click();
    engine->stepFrames(5);
    ASSERT_EQ(engine->sceneName(), "Game");
    EXPECT_EQ(dc().location, DataContainer::Location::MILAN);
    // The values of a new career: 900 in cash, truck 3 locked again and the engine back from level
    // 4 to 1.
    EXPECT_EQ(dc().userCash, 900);
    EXPECT_FALSE(dc().trucksData[3].isUnlocked);
    EXPECT_EQ(dc().trucksData[0].upgData.engine, 1);
    EXPECT_EQ(gm().state, GameMaster::GameState::PLAY);
}

// RESTART wipes the career, so on the pause screen and on the lose screen it asks
// first, saying what is lost; NO keeps everything, YES restarts.
TEST_F(MenuFlowTest, RestartAsksFirstOnThePauseAndTheLoseScreens) {
    for (const char* screen : {"PauseScreen", "LoseScreen"}) {
        SCOPED_TRACE(screen);
        // Each screen gets a start of its own, so the second pass does not depend on what the
        // first one left behind.
        freshDevice();
        driven();
        openMenu();
        button("Menu/Cities/LYON").Click();
        engine->stepFrames(5);
        dc().userCash = 5000;
        if (std::string(screen) == "PauseScreen") {
            button("HUD/PauseButton").Click();
        } else {
            // Fuel below zero loses the game, and the next frame opens the lose screen.
            tc().fuelCurrent = -1.f;
            engine->stepFrames(1);
        }
        const std::string restart = std::string("HUD/") + screen + "/Restart";
        button(restart).Click();
        hw::GameObject* dialog = engine->find("HUD/ConfirmDialog");
        ASSERT_TRUE(dialog->activeInHierarchy());
        const std::string lost =
            engine->find("HUD/ConfirmDialog/Box/Detail")->getComponent<hw::Text>()->text;
        EXPECT_NE(lost.find("LOST"), std::string::npos) << lost;
        auto& events = hw::EventSystem::Of(*engine);
        // The centre of the restart button itself, where a second touch would land while the
        // question is open.
        const hw::Vec2 under =
            engine->find(restart)->getComponent<hw::RectTransform>()->screenRect().center();
        EXPECT_NE(events.targetAt(under), engine->find(restart)) << "the question covers it";

        button("HUD/ConfirmDialog/Box/No").Click();
        engine->stepFrames(2);
        EXPECT_FALSE(dialog->activeInHierarchy());
        EXPECT_EQ(dc().userCash, 5000);
        EXPECT_TRUE(engine->find(std::string("HUD/") + screen)->activeInHierarchy());

        button(restart).Click();
        button("HUD/ConfirmDialog/Box/Yes").Click();
        engine->stepFrames(5);
        EXPECT_EQ(dc().userCash, 900);
        // Coming from the lose screen as well, the restart has to leave the LOSE state behind, not
        // just reset the cash.
        EXPECT_EQ(gm().state, GameMaster::GameState::PLAY);
    }
}

// SAVE GAME records the drive, writes the file at once and says "GAME SAVED".
TEST_F(MenuFlowTest, SaveGameSaysSoAndWritesTheFile) {
    driven();
    openMenu();
    button("Menu/Cities/LYON").Click();
    engine->stepFrames(5);
    button("HUD/PauseButton").Click();
    // The notice and the file are both checked without a frame in between, so the click has to
    // produce them itself, with the clock stopped.
    button("HUD/PauseScreen/Save").Click();
    hw::GameObject* notice = engine->find("HUD/Notices/Notice");
    ASSERT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(engine->find("HUD/Notices/Notice/Message")->getComponent<hw::Text>()->text,
              "GAME SAVED");
    auto read = DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(
        (folder / DataContainer::FileName).string());
    EXPECT_TRUE(read.loadGame);
}

TEST_F(MenuFlowTest, ALinkStartsTheOpenerWithTheAddressAsOneArgument) {
    openMenu();
    const auto log = folder / "opened.txt";
    const auto opener = folder / "opener.sh";
    // The script appends the number of its arguments and the first of them to the log. The stream
    // is a temporary that closes at the end of the statement, so the script is complete before it
    // is run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> " << log.string()
                          << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    auto* link = engine->find("Menu/Link Website")->getComponent<OpenUrl>();
    // Replaces the program that opens links, so the test starts the script and no browser.
    link->opener = opener.string();
    link->link = "https://example.org/a b;$(touch pwned)";
    link->OpenLink();
    link->link = "--help";
    link->OpenLink();  // refused: it would read as an option
    // The opener runs as a process of its own, so the test polls for its log, up to 500 times 10
    // ms, or five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The log can exist a moment before its line is written, and an opener started for the second
    // link would need time to add its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine->stepFrames(1);  // collects the finished opener
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    // One argument holding the space, the semicolon and the $() unchanged shows that no shell
    // split or ran the address. A single line shows that the second link started nothing.
    EXPECT_EQ(s.str(), "1|https://example.org/a b;$(touch pwned)\n");
    // Had the $() been run by a shell, touch would have left this file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

struct PopupTest : testing::DriveFixture {
    void SetUp() override {
        DriveFixture::SetUp();
        driven();
        startDrive();
    }
    // The popup's offset from its resting place: 0 while it stands, growing as it slides up.
    float y() {
        return gm().popUp->gameObject().getComponent<hw::RectTransform>()->anchoredPosition.y;
    }
};

TEST_F(PopupTest, StandsOneSecondSlidesUpAndHidesAtTheTop) {
    gm().ShowPopup("CARGO DELIVERED!", 1500);
    Popup& p = *gm().popUp;
    EXPECT_EQ(p.message->text, "CARGO DELIVERED!");
    EXPECT_EQ(p.money->text, "$ 1500");
    // At 60 frames a second, 55 frames are about 0.92 s, still inside the standing second; the 20
    // after them reach 1.25 s, when it must be sliding.
    engine->stepFrames(55);
    EXPECT_EQ(y(), 0.f);
    engine->stepFrames(20);
    EXPECT_GT(y(), 0.f);

    // A second message while sliding replaces the texts and keeps sliding.
    const float before = y();
    // Compared with the height before the call, so a message that sent the popup back to 0 would
    // fail here.
    gm().ShowPopup("SPEEDING", -100);
    engine->stepFrames(1);
    EXPECT_GT(y(), before);
    // A negative amount keeps its sign after the dollar sign.
    EXPECT_EQ(p.money->text, "$ -100");

    // Paused, it stands still.
    gm().PauseManager();
    const float paused = y();
    engine->stepFrames(30);
    EXPECT_EQ(y(), paused);
    // PauseManager toggles, so the second call resumes the slide.
    gm().PauseManager();

    // Five seconds are more than the rest of the slide needs, so the popup has reached the top and
    // hidden itself.
    engine->stepFrames(60 * 5);
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_FALSE(p.show);
    EXPECT_EQ(y(), 0.f) << "back in its place for the next message";
}

}  // namespace
}  // namespace haulway

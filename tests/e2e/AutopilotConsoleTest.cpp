// Whole careers' pieces through the real binary, driven by the autopilot instead of
// teleports: jobs by road to the neighbouring city, a saved job continued, the stations,
// a ticket, a cancellation, an empty tank, a red light, and every city pair of the world.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/GameSession.h"
#include "tests/support/SlowBuild.h"

using haulway::testing::GameSession;
using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

// A device on which a drive was started before, so the first-drive screens stay closed.
std::string seasonedDevice(const TempFolder& work, int seed = 7,
                           const std::string& folder = "data") {
    auto data = work / folder;
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << R"({"FirstRun": 0})";
    return "--seed " + std::to_string(seed) + " --data-dir " + data.string();
}

// Steps the game `step` seconds at a time until `done` holds for a dump, at most
// `seconds` of game-loop time; the last dump.
json waitFor(GameSession& game, const std::function<bool(const json&)>& done, double seconds,
             double step = 2.0) {
    json d = game.send("dump");
    for (double t = 0.0; t < seconds && !done(d); t += step) {
        game.send("wait " + std::to_string(step));
        d = game.send("dump");
    }
    return d;
}

// The delivery paid exactly the job's reward: the popup says so, and the cash grew by it
// (no knock on the way charged for the cargo), and unless `knocked`, the truck is whole.
void expectPaid(GameSession& game, const json& end, int cashBefore, const json& job,
                bool knocked = false) {
    const int reward = job["reward"];
    EXPECT_EQ(game.send("get HUD/Popup/Money Text.text")["value"], "$ " + std::to_string(reward));
    EXPECT_EQ(end["data"]["userCash"].get<int>(), cashBefore + reward) << "no cargo charges";
    if (!knocked) {
        EXPECT_EQ(end["truck"]["healthCurrent"], end["truck"]["healthMax"]) << "no crash";
    }
}

bool arrived(const json& d) {
    return d["autopilot"].is_object() &&
           (d["autopilot"]["state"] == "arrived" || d["autopilot"]["state"] == "stuck");
}

// Arrived, closing the offers of a mission point the way passes over (a turn round at the
// edge of a city runs over the one there) as a player who is going elsewhere does.
std::function<bool(const json&)> arrivedPassingOffers(GameSession& game) {
    return [&game](const json& d) {
        if (!d["screens"].empty() && d["screens"][0] == "SelectMissionScreen")
            game.send("click HUD/SelectMissionScreen/Close");
        return arrived(d);
    };
}

// Starts a new game in city `city` (its index) with the clock running.
void newGameIn(GameSession& game, int city) {
    game.send("set - DataContainer.location " + std::to_string(city));
    game.send("scene Game");
    game.send("frames 10");
}

// Drives into the city's mission point `point`, takes offer `slot` and returns the job.
json takeJob(GameSession& game, const std::string& point, int slot) {
    EXPECT_FALSE(game.send("autopilot " + point).contains("error"));
    const json at = waitFor(
        game,
        [](const json& d) {
            return !d["screens"].empty() && d["screens"][0] == "SelectMissionScreen";
        },
        120.0, 1.0);
    EXPECT_EQ(at["screens"], json::array({"SelectMissionScreen"})) << at["autopilot"];
    const json taken = game.send("take " + std::to_string(slot));
    EXPECT_EQ(taken["take"], slot) << taken;
    return game.send("dump")["mission"]["job"];
}

TEST(AutopilotConsole, AJobByRoadToTheNeighbouringCityIsPaidExactlyTheReward) {
    TempFolder work;
    GameSession game(seasonedDevice(work), work);
    newGameIn(game, 0);
    // An empty road: nothing on the way but the lights.
    game.send("set - TrafficManager._spawnTimer 1000000");
    game.send("call - TrafficManager.ClearTraffic");
    const json job = takeJob(game, "LYON/Props/MissionPoint0", 0);
    const int cash = game.send("dump")["data"]["userCash"];
    ASSERT_TRUE(game.send("dump")["mission"]["inMission"]);
    const json route = game.send("autopilot job");
    EXPECT_EQ(route["route"].front(), "LYON");
    EXPECT_EQ(route["route"].size(), 3u) << "the city, the road, the destination: " << route;
    const json end = waitFor(
        game, [](const json& d) { return !d["mission"]["inMission"]; }, 400);
    EXPECT_FALSE(end["mission"]["inMission"]) << end["autopilot"];
    EXPECT_EQ(end["data"]["userCash"], cash + job["reward"].get<int>());
    EXPECT_EQ(end["truck"]["healthCurrent"], end["truck"]["healthMax"]) << "no crash";
    EXPECT_EQ(end["autopilot"]["backOffs"], 0);
    EXPECT_EQ(game.finish(), 0);
}

TEST(AutopilotConsole, AJobWithItsTrailerThroughTheTrafficIsDelivered) {
    TempFolder work;
    GameSession game(seasonedDevice(work, 3), work);
    newGameIn(game, 1);  // GENEVA, to BERN, DIJON's... whichever the first offer names
    const json job = takeJob(game, "GENEVA/Props/MissionPoint2", 1);
    const json taken = game.send("dump");
    ASSERT_FALSE(taken["mission"]["trailer"].is_null()) << "the job's trailer is coupled";
    const int cash = taken["data"]["userCash"];
    game.send("autopilot job");
    int carsMet = 0;
    const json end = waitFor(
        game,
        [&](const json& d) {
            carsMet = std::max(carsMet, static_cast<int>(d["traffic"]["cars"].size()));
            return !d["mission"]["inMission"];
        },
        500);
    EXPECT_FALSE(end["mission"]["inMission"]) << end["autopilot"];
    EXPECT_GT(carsMet, 0) << "through traffic";
    expectPaid(game, end, cash, job);
}

TEST(AutopilotConsole, ASavedJobIsContinuedFromTheMenuAndDelivered) {
    TempFolder work;
    const std::string device = seasonedDevice(work, 1);
    json job;
    int cash = 0;
    {
        GameSession game(device, work);
        newGameIn(game, 0);
        job = takeJob(game, "LYON/Props/MissionPoint0", 1);
        game.send("autopilot job");
        const json mid = waitFor(
            game, [](const json& d) { return d["world"]["activeCity"].is_null(); }, 120);
        game.send("wait 10");
        ASSERT_TRUE(mid["mission"]["inMission"]);
        ASSERT_TRUE(mid["world"]["activeCity"].is_null()) << "out on the road";
        cash = game.send("dump")["data"]["userCash"];
        game.send("click HUD/PauseButton");
        game.send("frames 1");
        game.send("click HUD/PauseScreen/Menu");
        game.send("frames 5");
        EXPECT_EQ(game.finish(), 0);
    }
    GameSession game(device, work);
    game.send("frames 2");
    ASSERT_EQ(game.send("click Menu/Continue")["clicked"], true);
    game.send("frames 30");
    const json back = game.send("dump");
    ASSERT_TRUE(back["mission"]["inMission"]);
    EXPECT_EQ(back["mission"]["job"], job);
    EXPECT_FALSE(back["mission"]["trailer"].is_null());
    game.send("autopilot job");
    const json end = waitFor(
        game, [](const json& d) { return !d["mission"]["inMission"]; }, 700);
    EXPECT_FALSE(end["mission"]["inMission"]) << end["autopilot"];
    // A car knocks the truck once on this drive (the cargo is not charged for it).
    expectPaid(game, end, cash, job, true);
}

TEST(AutopilotConsole, TheStationsChargeTheirPricesForAFullTankAndAWholeTruck) {
    TempFolder work;
    GameSession game(seasonedDevice(work), work);
    newGameIn(game, 0);
    game.send("set - TruckConditionMaster.fuelCurrent 40");
    game.send("set - TruckConditionMaster.healthCurrent 55");
    game.send("set - DataContainer.userCash 5000");
    for (const std::string kind : {"fuel", "repair"}) {
        const json go = game.send("autopilot station " + kind);
        ASSERT_FALSE(go.contains("error")) << go;
        const json at = waitFor(game, arrivedPassingOffers(game), 200, 1.0);
        ASSERT_EQ(at["autopilot"]["state"], "arrived") << at["autopilot"];
        const std::string offer = kind == "fuel" ? "RefillOffer" : "RepairOffer";
        ASSERT_EQ(game.send("click HUD/" + offer + "/Pay")["clicked"], true) << at["screens"];
        const int price = kind == "fuel" ? 1500 : 1000;
        game.send("wait 8");
        const json paid = game.send("dump");
        EXPECT_EQ(paid["data"]["userCash"], at["data"]["userCash"].get<int>() - price) << kind;
        const std::string current = kind == "fuel" ? "fuelCurrent" : "healthCurrent";
        const std::string most = kind == "fuel" ? "fuelMax" : "healthMax";
        EXPECT_GE(paid["truck"][current].get<float>() + 1.f, paid["truck"][most].get<float>())
            << kind << " filled";
    }
    EXPECT_EQ(game.finish(), 0);
}

TEST(AutopilotConsole, CancellingTheJobChargesItsPenalty) {
    TempFolder work;
    GameSession game(seasonedDevice(work), work);
    newGameIn(game, 0);
    const json job = takeJob(game, "LYON/Props/MissionPoint0", 2);
    const int cash = game.send("dump")["data"]["userCash"];
    game.send("wait 1");
    const json panel = game.send("click HUD/DestinationPanel");
    ASSERT_EQ(panel["clicked"], true) << panel;
    game.send("frames 1");
    ASSERT_EQ(game.send("click HUD/CurrentMissionScreen/Cancel")["clicked"], true);
    game.send("frames 1");
    ASSERT_EQ(game.send("click HUD/CurrentMissionScreen/CancelDialog/Box/Yes")["clicked"], true);
    game.send("frames 1");
    const json after = game.send("dump");
    EXPECT_FALSE(after["mission"]["inMission"]);
    const int reward = job["reward"];
    const int penalty = static_cast<int>(std::nearbyint(reward * 0.1f));
    EXPECT_EQ(after["data"]["userCash"], cash - penalty);
    EXPECT_EQ(game.finish(), 0);
}

TEST(AutopilotConsole, AnEmptyTankLosesTheDriveOnTheWay) {
    TempFolder work;
    GameSession game(seasonedDevice(work), work);
    newGameIn(game, 0);
    game.send("set - TruckConditionMaster.fuelCurrent 2");
    game.send("autopilot GENEVA");
    const json end = waitFor(
        game, [](const json& d) { return d["state"]["gameState"] == 1; }, 40);
    EXPECT_EQ(end["state"]["gameState"], 1) << "lost";
    EXPECT_EQ(game.send("get HUD/LoseScreen/Reason Text.text")["value"], "OUT OF FUEL");
    EXPECT_EQ(game.finish(), 0);
}

TEST(AutopilotConsole, ItWaitsAtARedLightAndGoesOnGreen) {
    TempFolder work;
    GameSession game(seasonedDevice(work), work);
    newGameIn(game, 0);  // LYON's spawn point faces the crossing from the south, whose light
                         // is red for the first seven seconds
    game.send("set - TrafficManager._spawnTimer 1000000");
    game.send("call - TrafficManager.ClearTraffic");
    game.send("autopilot LYON/Props/MissionPoint0");
    game.send("wait 5");
    const json red = game.send("dump");
    EXPECT_EQ(game.send("get LYON/Props/Light_S TrafficLight.redLight")["value"], true);
    EXPECT_EQ(red["autopilot"]["state"], "waiting at a light") << red["autopilot"];
    EXPECT_LT(red["truck"]["speed"].get<float>(), 1.f) << red["truck"];
    const float waitedAt = red["truck"]["position"][2];
    game.send("wait 4");
    const json green = game.send("dump");
    EXPECT_EQ(game.send("get LYON/Props/Light_S TrafficLight.redLight")["value"], false);
    EXPECT_GT(green["truck"]["position"][2].get<float>(), waitedAt + 5.f) << "on through";
    EXPECT_NE(green["autopilot"]["state"], "waiting at a light");
    EXPECT_EQ(game.finish(), 0);
}

// Through GENEVA and the village on the road to TURIN on an empty road: with its margin
// under the limit the autopilot never sets off the speeding count that draws a ticket (nor
// pays one); set to drive 20 over the limit, it does. (Ten seconds of unbroken speeding
// cost a ticket; the limited stretches of this way are shorter than that at its pace.)
TEST(AutopilotConsole, ItsSpeedMarginKeepsItUnderTheLimitWhereOneIsInForce) {
    struct Case {
        const char* margin;
        bool speeds;
    };
    for (Case c : {Case{nullptr, false}, Case{"-20", true}}) {
        TempFolder work;
        GameSession game(seasonedDevice(work), work);
        newGameIn(game, 1);
        game.send("set - TrafficManager._spawnTimer 1000000");
        game.send("call - TrafficManager.ClearTraffic");
        const int cash = game.send("dump")["data"]["userCash"];
        ASSERT_FALSE(game.send("autopilot TURIN").contains("error"));
        if (c.margin) {
            const json set =
                game.send(std::string("set Autopilot Autopilot.speedMargin ") + c.margin);
            ASSERT_FALSE(set.contains("error")) << set;
        }
        double longest = 0.0;
        const auto passing = arrivedPassingOffers(game);
        const json end = waitFor(
            game,
            [&](const json& d) {
                longest = std::max(longest, d["speedLimit"]["timer"].get<double>());
                return passing(d);
            },
            400, 0.5);
        EXPECT_EQ(end["autopilot"]["state"], "arrived") << end["autopilot"];
        if (c.speeds) {
            EXPECT_GT(longest, 1.0) << "over the limit, counted toward a ticket";
        } else {
            EXPECT_EQ(longest, 0.0) << "never over the limit";
            EXPECT_EQ(end["data"]["userCash"], cash) << "no ticket";
        }
        EXPECT_EQ(game.finish(), 0);
    }
}

TEST(AutopilotConsole, AFailedExpectationAnswersBothValuesAndTheRunExitsWith4) {
    TempFolder work;
    auto run = RunGame(
        "scene Game\nframes 5\n"
        "expect - DataContainer.userCash == 900\n"
        "expect - DataContainer.userCash >= 1000\n"
        "expect - DataContainer.userCash != 900\n",
        seasonedDevice(work), work);
    ASSERT_EQ(run.replies.size(), 5u);
    EXPECT_EQ(run.replies[2]["holds"], true);
    EXPECT_EQ(run.replies[3]["holds"], false);
    EXPECT_EQ(run.replies[3]["value"], 900);
    EXPECT_EQ(run.replies[3]["expected"], 1000);
    EXPECT_EQ(run.replies[4]["holds"], false);
    EXPECT_EQ(run.exitCode, 4);
    auto wrong = RunGame("expect - DataContainer.userCash ~ 3\n", seasonedDevice(work), work);
    EXPECT_EQ(wrong.exitCode, 3) << "a malformed expectation is a failed command";
}

// From each city to each neighbour: the autopilot arrives. Prints the table with the time
// each drive took and whether a car drove into the truck or the truck into a car.
TEST(AutopilotConsole, EveryCityPairIsDrivenWithoutACrash) {
    TempFolder work;
    const char* names[] = {"LYON",   "GENEVA",   "DIJON", "BERN",  "ZURICH",
                           "MUNICH", "GRENOBLE", "TURIN", "MILAN", "NEWCITY"};
    const std::pair<int, int> roads[] = {{0, 1}, {0, 2}, {0, 6}, {1, 3}, {2, 3}, {3, 4}, {4, 5},
                                         {4, 8}, {1, 7}, {6, 7}, {7, 8}, {8, 9}, {9, 5}, {2, 6}};
    std::printf("%-10s %-10s %8s %6s %8s\n", "from", "to", "seconds", "km", "crashes");
    int failures = 0, knocks = 0, drive = 0;
    for (auto [a, b] : roads)
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            // A slow build (sanitizers, an emulated processor) drives every fourth pair.
            if (haulway::testing::SlowBuild() && drive++ % 4 != 0) continue;
            GameSession game(seasonedDevice(work, 7, std::string(names[from]) + names[to]), work);
            newGameIn(game, from);
            const double start = game.send("dump")["time"];
            const json go = game.send(std::string("autopilot ") + names[to]);
            const float metres = go["metresLeft"];
            const json end = waitFor(game, arrivedPassingOffers(game), 600, 5.0);
            const double took = end["time"].get<double>() - start;
            const bool there =
                end["autopilot"]["state"] == "arrived" && end["world"]["activeCity"] == to;
            const int crashes = end["truck"]["healthCurrent"] != end["truck"]["healthMax"];
            std::printf("%-10s %-10s %8.0f %6.2f %8s%s\n", names[from], names[to], took,
                        metres / 1000.f, crashes ? "yes" : "no", there ? "" : "  NOT THERE");
            EXPECT_TRUE(there) << names[from] << " to " << names[to] << ": " << end["autopilot"];
            failures += !there;
            knocks += crashes;
            game.finish();
        }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(knocks, 0) << "drives with a crash";
}

}  // namespace

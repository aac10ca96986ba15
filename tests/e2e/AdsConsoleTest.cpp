// The game against the local configuration server, headless at real speed:
// it registers on the first launch, takes its entry from the reply, turns ads
// on, and a pause shows the test advertisement, which ends by itself.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ConfigServerProcess.h"
#include "tests/support/GameRun.h"

using haulway::testing::ConfigServerProcess;
using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
}

// How long the test advertisement stays up: short, since these runs keep to the wall clock,
// and long enough for a slow build to look at the game while it is up.
constexpr double AdSeconds = 1.5;

// A wait of the console, in seconds.
std::string Wait(double seconds) {
    return "wait " + std::to_string(seconds) + "\n";
}

// The shipped deployment settings, pointed at the local server, with a short advertisement;
// the options of a run.
std::string AgainstServer(const TempFolder& work, int port) {
    json d = json::parse(ReadText(haulway::testing::SourceDir() + "/assets/deployment.json"));
    d["server"]["host"] = "127.0.0.1";
    d["server"]["port"] = port;
    d["adNetworks"]["showSeconds"] = AdSeconds;
    const auto file = work / "deployment.json";
    std::ofstream(file) << d.dump(2);
    return "--realtime --deployment " + file.string() + " --data-dir " + (work / "data").string();
}

TEST(AdsConsole, TheFirstLaunchRegistersTurnsAdsOnWithTheReplysIdentifiersAndTheNextOnlyQueries) {
    TempFolder work;
    const std::string reply =
        ReadText(haulway::testing::SourceDir() + "/tools/config-server/gamedetails.json");
    ConfigServerProcess server(work, {.data = reply});
    const std::string options = AgainstServer(work, server.port());
    auto run = RunGame("wait 3\ndump\nquit\n", options, work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_NE(run.stderrText.find("Token Success!"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("name==>Haulway Local"), std::string::npos);
    EXPECT_NE(run.stderrText.find("1111111111111"), std::string::npos);
    auto dumps = run.with("ads");
    ASSERT_EQ(dumps.size(), 1u);
    const json& ads = dumps[0]["ads"];
    EXPECT_EQ(ads["isads"], 1);
    const json entry = json::parse(reply)["data"][1];
    // The reply's five identifiers in force; the deployment's others as they were.
    json ids =
        json::parse(ReadText(haulway::testing::SourceDir() + "/assets/deployment.json"))["adIds"];
    ids.update(json{{"PrimaryIntId", entry["admob_init"]},
                    {"PrimaryVideoId", entry["admob_rewarded"]},
                    {"FallbackAppID", entry["unity_appid"]},
                    {"FallbackIntID", entry["unity_init"]},
                    {"FallbackVideoID", entry["unity_reward"]}});
    EXPECT_EQ(ads["ids"], ids);
    EXPECT_EQ(ads["app"]["GameName"], "Haulway Local");
    // Once on, the placements asked the networks for their first ads.
    EXPECT_EQ(ads["networks"]["primary"]["interstitial"]["unit"], entry["admob_init"]);
    EXPECT_EQ(ads["networks"]["primary"]["interstitial"]["loaded"], 1);
    EXPECT_EQ(ads["networks"]["primary"]["rewarded"]["loaded"], 1);
    EXPECT_EQ(ads["networks"]["fallback"]["gameId"], entry["unity_appid"]);
    EXPECT_EQ(ads["promo"]["buttonsShown"], true);
    const auto posts = server.requests("POST", "/game/adddetails");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["fields"]["token_no"], "haulway-0001");
    EXPECT_EQ(server.requests("GET", "/game/gamedetailsdata").size(), 1u);

    auto again = RunGame("wait 3\nget - Datamanager.isads\nquit\n", options, work);
    ASSERT_EQ(again.exitCode, 0) << again.stderrText;
    EXPECT_EQ(again.stderrText.find("Token Success!"), std::string::npos);
    EXPECT_EQ(again.with("value").at(0)["value"], 1);
    EXPECT_EQ(server.requests("POST", "/game/adddetails").size(), 1u);
    EXPECT_EQ(server.requests("GET", "/game/gamedetailsdata").size(), 2u);
}

TEST(AdsConsole, APauseShowsTheTestAdvertisementAndTheGameRunsOnWhenItEnds) {
    TempFolder work;
    ConfigServerProcess server(work, {.data = ReadText(haulway::testing::SourceDir() +
                                                       "/tools/config-server/gamedetails.json")});
    auto run = RunGame(
        "wait 3\n"
        "click Menu/Cities/LYON\nframes 30\n"
        "click HUD/SettingsScreen/Ok\nclick HUD/TutorialScreen/Start\nframes 1\n"
        "dump\n" +
            Wait(AdSeconds + 0.2) +
            "dump\n"
            "click HUD/PauseButton\nframes 2\n"
            "click TestAdvert/Close\nframes 2\n"
            "dump\n",
        AgainstServer(work, server.port()), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto dumps = run.with("ads");
    ASSERT_EQ(dumps.size(), 3u);
    // Closing the first-drive screens resumes the drive, which asks for an interstitial.
    EXPECT_EQ(dumps[0]["ads"]["networks"]["showing"]["kind"], "INTERSTITIAL");
    EXPECT_EQ(dumps[0]["timeScale"], 0.0) << "the game stands still under it";
    EXPECT_EQ(dumps[1]["ads"]["networks"]["showing"], nullptr);
    EXPECT_EQ(dumps[1]["timeScale"], 1.0);
    EXPECT_NE(run.stderrText.find("HandleAdClosed event received"), std::string::npos);
    // The next pause finds none loaded: the fallback network's, and a new primary request;
    // its close control ends it and the game stays paused.
    EXPECT_NE(run.stderrText.find("Showing the fallback interstitial"), std::string::npos);
    EXPECT_EQ(dumps[2]["ads"]["networks"]["showing"], nullptr);
    EXPECT_EQ(dumps[2]["ads"]["networks"]["primary"]["interstitial"]["requested"], 2);
    EXPECT_EQ(dumps[2]["timeScale"], 0.0);
    EXPECT_TRUE(std::find(dumps[2]["screens"].begin(), dumps[2]["screens"].end(), "PauseScreen") !=
                dumps[2]["screens"].end());
}

// An advertisement over a drive that runs (the new drive of a restart, a resumed one)
// keeps its clock stopped until it closes; RESUME closes the pause screen all the same.
TEST(AdsConsole, ADriveWaitsForTheAdvertisementOfARestartOrAResume) {
    TempFolder work;
    ConfigServerProcess server(work, {.data = ReadText(haulway::testing::SourceDir() +
                                                       "/tools/config-server/gamedetails.json")});
    auto run = RunGame(
        "wait 3\n"
        "click Menu/Cities/LYON\nframes 30\n"
        "click HUD/SettingsScreen/Ok\nclick HUD/TutorialScreen/Start\n" +
            Wait(AdSeconds + 0.2) + "click HUD/PauseButton\n" + Wait(AdSeconds + 0.2) +
            "click HUD/PauseScreen/Restart\nclick HUD/ConfirmDialog/Box/Yes\nframes 40\n"
            "dump\n" +
            Wait(0.2) + "dump\n" + Wait(AdSeconds) + "dump\n" + "click HUD/PauseButton\n" +
            Wait(AdSeconds + 0.2) +
            "click HUD/PauseScreen/Resume\nframes 2\n"
            "dump\n" +
            Wait(AdSeconds + 0.5) + "dump\n",
        AgainstServer(work, server.port()), work);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto dumps = run.with("ads");
    ASSERT_EQ(dumps.size(), 5u);
    auto shows = [](const json& d) { return d["ads"]["networks"]["showing"] != nullptr; };
    auto shown = [](const json& d, const char* screen) {
        return std::find(d["screens"].begin(), d["screens"].end(), screen) != d["screens"].end();
    };
    // The restart's advertisement is up over the new drive, whose truck is out and waits.
    ASSERT_TRUE(shows(dumps[0]));
    ASSERT_TRUE(shows(dumps[1]));
    EXPECT_EQ(dumps[0]["state"]["init"], true);
    for (int i : {0, 1})
        EXPECT_EQ(dumps[i]["timeScale"], 0.0) << i;
    EXPECT_EQ(dumps[1]["time"], dumps[0]["time"]) << "the clock stands still under it";
    EXPECT_EQ(dumps[1]["truck"]["position"], dumps[0]["truck"]["position"]);
    EXPECT_EQ(dumps[1]["truck"]["fuelCurrent"], dumps[0]["truck"]["fuelCurrent"]);
    // Once it has closed, the drive runs.
    EXPECT_FALSE(shows(dumps[2]));
    EXPECT_EQ(dumps[2]["timeScale"], 1.0);
    EXPECT_GT(dumps[2]["time"].get<double>(), dumps[1]["time"].get<double>());
    EXPECT_TRUE(dumps[2]["screens"].empty()) << dumps[2]["screens"];
    // RESUME hides the pause screen; its advertisement holds the drive until it closes.
    ASSERT_TRUE(shows(dumps[3]));
    EXPECT_EQ(dumps[3]["timeScale"], 0.0);
    EXPECT_FALSE(shown(dumps[3], "PauseScreen"));
    EXPECT_FALSE(shows(dumps[4]));
    EXPECT_EQ(dumps[4]["timeScale"], 1.0);
    EXPECT_FALSE(shown(dumps[4], "PauseScreen"));
}

}  // namespace

// The configuration client against tools/config-server on 127.0.0.1: the
// one-time registration, the query 2 s after the network comes, the reading of
// the reply (quotes, the status, the token, missing keys), the ads switch, and
// failures with the game running on.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Platform.h"
#include "game/ads/APIManager.h"
#include "game/ads/Datamanager.h"
#include "game/ads/ServerDataManager.h"
#include "game/save/DataContainer.h"
#include "tests/support/ConfigServerProcess.h"
#include "tests/support/StepUntil.h"

namespace haulway {
namespace {

using nlohmann::json;
using testing::ConfigServerProcess;
using testing::StepUntil;
using testing::TempFolder;

// One registered game of a reply; `suffix` marks its identifiers.
json Entry(const std::string& token, const std::string& suffix, json startAd = true) {
    // startAd is json and not bool, so that a case can send the string "false" as well as the
    // boolean. The suffix in the other values tells which entry was taken when the ids are
    // compared.
    return json{{"token_no", token},
                {"name", "Game " + suffix},
                {"package_name", "pkg." + suffix},
                {"admob_init", "int-" + suffix},
                {"admob_rewarded", "video-" + suffix},
                {"unity_appid", "app-" + suffix},
                {"unity_init", "fint-" + suffix},
                {"unity_reward", "fvideo-" + suffix},
                {"start_ad", startAd}};
}

// Both parameters are json, so a case can send a wrong type on purpose: a status of "200" or
// 200.0, or a data value that is a string instead of a list.
std::string Reply(json entries, json status = 200) {
    return json{{"status", status}, {"data", entries}}.dump();
}

// Plays launches of the app on one device. The folder holds the stored settings and stays the same
// through a test, while launch() makes a fresh engine each time, so a later launch finds what an
// earlier one saved. The log capture also spans launches and has to be cleared between them.
struct RemoteConfigTest : ::testing::Test {
    TempFolder folder;
    std::unique_ptr<hw::Engine> engine;
    hw::LogCapture log;
    static constexpr const char* Token = "haulway-test";

    // A launch of the app on this device, with the server at `url`.
    void launch(const std::string& url, bool network = true) {
        // Without this the assignment below would build the new engine while the old one was still
        // alive.
        engine.reset();
        engine = std::make_unique<hw::Engine>();
        engine->addSystem(std::make_unique<hw::Platform>(folder.path()));
        APIManager::endPointUrl(*engine) = url;
        hw::NetworkReachability::Of(*engine).force(network);
        hw::GameObject& o = engine->createObject("ServerData");
        ServerDataManager& s = o.addComponent<ServerDataManager>();
        s.GameName = "Haulway";
        s.PkgName = "com.haulway.test";
        s.TokenNum = Token;
        // The "-old" values mark ids that no reply has replaced; old() lists the same ones.
        s.PrimaryIntId = "int-old";
        s.PrimaryVideoId = "video-old";
        s.FallbackAppID = "app-old";
        s.FallbackIntID = "fint-old";
        s.FallbackVideoID = "fvideo-old";
        o.addComponent<Datamanager>();
        // Created last, so that the address, the forced network state and the server data are in
        // place before the client starts.
        engine->createObject("APIManager").addComponent<APIManager>();
    }
    hw::StoredSettings& settings() { return hw::Platform::Of(*engine).settings(); }
    // Marks the device as already registered, through a temporary Platform on the same folder.
    // Call it before launch(); the launch then sends only the query, and answered(1) waits for
    // that one.
    void registered() { hw::Platform(folder.path()).settings().set(SettingKeys::FirstTime, 1); }
    hw::HttpClient& http() { return hw::HttpClient::Of(*engine); }
    // Steps until the requests started so far are all answered.
    bool answered(int requests) {
        // The count must match exactly. Between the registration's answer and the query nothing is
        // in flight, but started() is still 1, so answered(2) keeps stepping.
        return StepUntil(*engine,
                         [&] { return http().started() == requests && http().inFlight() == 0; });
    }
    // The default of -1 keeps a switch that was never written apart from one written as 0.
    int isads() { return settings().get(SettingKeys::IsAds, -1); }
    // Lines that are `line` or start with it.
    int logged(const std::string& line) {
        // Counts whole-line matches, and prefix matches only for texts longer than two characters.
        // So "name==>" finds "name==>Game A", but "1" does not also count "1111111111111".
        int n = 0;
        for (const auto& l : log.lines())
            n += l.text == line || (line.size() > 2 && l.text.rfind(line, 0) == 0);
        return n;
    }
    ServerDataManager& ids() { return *ServerDataManager::Instance; }
    // The order has to stay the same as in old() and from(), since the lists are compared element
    // by element.
    std::vector<std::string> idList() {
        const ServerDataManager& s = ids();
        return {s.GameName,      s.TokenNum,      s.PrimaryIntId,   s.PrimaryVideoId,
                s.FallbackAppID, s.FallbackIntID, s.FallbackVideoID};
    }
    std::vector<std::string> old() {
        return {"Haulway", Token, "int-old", "video-old", "app-old", "fint-old", "fvideo-old"};
    }
    std::vector<std::string> from(const std::string& suffix) {
        return {"Game " + suffix,  Token,           "int-" + suffix,
                "video-" + suffix, "app-" + suffix, "fint-" + suffix,
                "fvideo-" + suffix};
    }
};

TEST_F(RemoteConfigTest, TheFirstLaunchRegistersOnceAndQueriesTheSecondOnlyQueries) {
    // The entry with our token comes second, so taking the first entry blindly would give the ids
    // of B.
    ConfigServerProcess server(folder, {.data = Reply({Entry("other", "B"), Entry(Token, "A")})});
    launch(server.base());
    ASSERT_TRUE(answered(2));
    auto posts = server.requests("POST", "/game/adddetails");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0]["multipart"].get<bool>());
    EXPECT_EQ(
        posts[0]["fields"],
        (json{{"name", "Haulway"}, {"package_name", "com.haulway.test"}, {"token_no", Token}}));
    auto gets = server.requests("GET", "/game/gamedetailsdata");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_TRUE(gets[0]["fields"].empty());
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(settings().get(SettingKeys::FirstTime), 1);
    EXPECT_TRUE(log.contains("Token Success!"));
    EXPECT_TRUE(log.contains("name==>Game A"));
    EXPECT_TRUE(log.contains("1111111111111"));
    EXPECT_EQ(isads(), 1);
    EXPECT_EQ(idList(), from("A"));

    // The capture still holds the first launch's "Token Success!", which would fail the check
    // below.
    log.clear();
    launch(server.base());
    EXPECT_EQ(isads(), 0) << "every launch starts with ads off";
    ASSERT_TRUE(answered(1));
    // The server counts over both launches: the one post is still the first launch's, and the
    // second query is new.
    EXPECT_EQ(server.requests("POST", "/game/adddetails").size(), 1u);
    EXPECT_EQ(server.requests("GET", "/game/gamedetailsdata").size(), 2u);
    EXPECT_FALSE(log.contains("Token Success!"));
    EXPECT_EQ(isads(), 1);
}

TEST_F(RemoteConfigTest, WithoutNetworkThePostFailsAndTheQueryGoesTwoSecondsAfterANetworkComes) {
    ConfigServerProcess server(folder, {.data = Reply({Entry(Token, "A")})});
    // Nothing listens on this port, so the registration is refused, and the forced flag holds the
    // query back.
    launch("http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/game", false);
    // The registration is sent at once regardless of the flag, and fails.
    ASSERT_TRUE(answered(1));
    EXPECT_TRUE(log.contains("Couldn't connect to server"));
    EXPECT_EQ(settings().get(SettingKeys::FirstTime), 1);
    // Moved to the live server before the network comes, so the query succeeds where the
    // registration failed.
    APIManager::endPointUrl(*engine) = server.base();
    engine->stepFrames(300);
    EXPECT_EQ(http().started(), 1) << "no query without a network";
    hw::NetworkReachability::Of(*engine).force(true);
    // At 60 frames a second 2 s are 120 frames: after 118 the query must not have gone yet, and
    // after 122 it must have.
    engine->stepFrames(118);
    EXPECT_EQ(http().started(), 1);
    engine->stepFrames(4);
    EXPECT_EQ(http().started(), 2);
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(isads(), 1);
    EXPECT_TRUE(server.requests("POST", "/game/adddetails").empty());

    launch(server.base());
    engine->stepFrames(5);
    // Five frames are far less than the query's 2 s wait, so a request seen here could only be a
    // second registration.
    EXPECT_EQ(http().started(), 0) << "a failed registration is not tried again";
}

TEST_F(RemoteConfigTest, ARegistrationAnsweredWithAnErrorStatusLogsTheStatusLine) {
    ConfigServerProcess server(folder, {.data = Reply({Entry(Token, "A")}), .reply = "error"});
    // With the network off no query follows, so the registration is the only request to wait for.
    launch(server.base(), false);
    engine->stepFrames(1);
    EXPECT_EQ(settings().get(SettingKeys::FirstTime), 1) << "set before the post completes";
    EXPECT_EQ(http().inFlight(), 1u);
    ASSERT_TRUE(answered(1));
    EXPECT_TRUE(log.contains("HTTP/1.1 500 Internal Server Error"));
    EXPECT_FALSE(log.contains("Token Success!"));
}

TEST_F(RemoteConfigTest, TheReplyIsReadByTheJsonTextOfItsValues) {
    struct Case {
        const char* what;
        ConfigServerProcess::Options server;
        int isads;
        std::vector<std::string> ids;  // empty: the old ones
        // Each text in logged must appear exactly once, and each in notLogged not at all.
        std::vector<std::string> logged, notLogged;
    };
    // The entry is read up to the missing key: the ids before it become A's, the last one stays
    // old, and the ads switch is not reached, so neither row of digits is logged.
    json noReward = Entry(Token, "A");
    noReward.erase("unity_reward");
    std::vector<std::string> partial = from("A");
    partial.back() = "fvideo-old";
    // The short numbers in logged are the entry count: "2" for two entries, "0" for an empty list,
    // "-1" for data that is no list. Values are compared as JSON text, so "200" with its quotes
    // and 200.0 both differ from 200, and the string "false" does not count as false.
    const std::vector<Case> cases = {
        {"start_ad false",
         {.data = Reply({Entry(Token, "A", false)})},
         0,
         from("A"),
         {"1", "name==>Game A", "0000000000000"},
         {"1111111111111"}},
        {"start_ad true",
         {.data = Reply({Entry(Token, "A", true)})},
         1,
         from("A"),
         {"1111111111111"},
         {"0000000000000"}},
        {"start_ad the string \"false\"",
         {.data = Reply({Entry(Token, "A", "false")})},
         1,
         from("A"),
         {"1111111111111"},
         {}},
        {"status the string \"200\"",
         {.data = Reply({Entry(Token, "A")}, "200")},
         0,
         {},
         {},
         {"name==>", "1111111111111"}},
        {"status 200.0", {.data = Reply({Entry(Token, "A")}, 200.0)}, 0, {}, {}, {"name==>"}},
        {"two entries with the token",
         {.data = Reply({Entry(Token, "A"), Entry(Token, "B")})},
         1,
         from("A"),
         {"2", "name==>Game A"},
         {"name==>Game B"}},
        {"a token differing in case",
         {.data = Reply({Entry("HAULWAY-TEST", "A")})},
         0,
         {},
         {"1"},
         {"name==>"}},
        {"an entry without unity_reward",
         {.data = Reply({noReward})},
         0,
         partial,
         {"name==>Game A"},
         {"1111111111111", "0000000000000"}},
        {"an error status with a good body",
         {.data = Reply({Entry(Token, "A")}), .reply = "error", .status = 500},
         1,
         from("A"),
         {"1111111111111"},
         {}},
        {"data empty", {.data = Reply(json::array())}, 0, {}, {"0"}, {"name==>"}},
        {"data no list", {.data = Reply("none")}, 0, {}, {"-1"}, {"name==>"}},
        {"data missing", {.data = R"({"status":200})"}, 0, {}, {}, {"-1", "0"}},
        {"an entry that is no object first",
         {.data = Reply({1, Entry(Token, "A")})},
         0,
         {},
         {"2"},
         {"name==>"}},
        {"a data object read in its order",
         {.data = R"({"status":200,"data":{"z":)" + Entry(Token, "Z").dump() + R"(,"a":)" +
                  Entry(Token, "A").dump() + "}}"},
         1,
         from("Z"),
         {"name==>Game Z"},
         {}},
        {"garbage", {.reply = "garbage"}, 0, {}, {"The configuration reply is not JSON"}, {}},
    };
    // Once is enough for the whole table, because the folder and its flag outlast each launch.
    registered();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigServerProcess server(folder, c.server);
        log.clear();
        launch(server.base());
        ASSERT_TRUE(answered(1));
        EXPECT_EQ(isads(), c.isads);
        EXPECT_EQ(idList(), c.ids.empty() ? old() : c.ids);
        for (const auto& line : c.logged)
            EXPECT_EQ(logged(line), 1) << line;
        for (const auto& line : c.notLogged)
            EXPECT_EQ(logged(line), 0) << line;
    }
}

TEST_F(RemoteConfigTest, ARefusedQueryOrAReplyThatNeverComesLeavesAdsOffAndTheGameRunning) {
    registered();
    launch("http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/game");
    ASSERT_TRUE(answered(1));
    // Further frames after the refusal show that nothing changes later on.
    engine->stepFrames(60);
    EXPECT_EQ(isads(), 0);
    EXPECT_EQ(idList(), old());

    ConfigServerProcess silent(folder, {.reply = "none"});
    launch(silent.base());
    // Waits until the server has the request, so that the 600 frames below run with it truly
    // unanswered.
    ASSERT_TRUE(StepUntil(*engine, [&] { return silent.requests().size() == 1; }));
    const int64_t frame = engine->time().frameCount;
    engine->stepFrames(600);
    EXPECT_EQ(engine->time().frameCount, frame + 600);
    EXPECT_EQ(http().inFlight(), 1u);
    EXPECT_EQ(isads(), 0);

    ConfigServerProcess slow(folder,
                             {.data = Reply({Entry(Token, "A")}), .reply = "slow", .delay = 0.5});
    // This also destroys an engine whose request is still in flight, which must not hold up the
    // next launch.
    launch(slow.base());
    ASSERT_TRUE(StepUntil(*engine, [&] { return slow.requests().size() == 1; }));
    const int64_t asked = engine->time().frameCount;
    ASSERT_TRUE(answered(1));
    EXPECT_GT(engine->time().frameCount, asked + 5) << "frames ran while the reply was slow";
    EXPECT_EQ(isads(), 1);
}

// A server may answer anything: a reply that holds a tag of 30,000 word characters is
// read as any other, and logged cut to a line a terminal can show.
TEST_F(RemoteConfigTest, AHugeReplyIsReadWholeAndLoggedCut) {
    registered();
    ConfigServerProcess server(
        folder, {.data = Reply({Entry(Token, "<color=" + std::string(30000, 'w') + ">")})});
    launch(server.base());
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(isads(), 1);
    // "Game " is 5 characters, "<color=" 7, then the 30,000 letters and the closing bracket:
    // 30,013 in all.
    EXPECT_EQ(ids().GameName.size(), 5u + 7u + 30000u + 1u) << "the value is taken whole";
    ASSERT_FALSE(log.lines().empty());
    for (const auto& line : log.lines())
        EXPECT_LT(line.text.size(), 2100u) << line.text.substr(0, 80);
    EXPECT_TRUE(log.contains("more bytes)"));
}

TEST_F(RemoteConfigTest, EveryAPIManagerRunsItsOwnQueryAndNoneRunsWithoutTheServerData) {
    registered();
    ConfigServerProcess server(folder, {.data = Reply({Entry(Token, "A")})});
    launch(server.base());
    engine->createObject("Second").addComponent<APIManager>();
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(server.requests("GET", "/game/gamedetailsdata").size(), 2u);
    EXPECT_TRUE(engine->find("Second")) << "a second one is not destroyed";

    engine.reset();
    // Built by hand because launch() would add the ServerDataManager that has to be absent here.
    engine = std::make_unique<hw::Engine>();
    engine->addSystem(std::make_unique<hw::Platform>(folder.path()));
    hw::NetworkReachability::Of(*engine).force(true);
    engine->createObject("APIManager").addComponent<APIManager>();
    // Well past the 2 s wait, with the network up and the device registered, so only the absent
    // server data can be holding the query back.
    engine->stepFrames(200);
    EXPECT_EQ(http().started(), 0);
    EXPECT_TRUE(log.contains("no ServerDataManager is registered"));
}

}  // namespace
}  // namespace haulway

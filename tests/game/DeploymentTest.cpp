// The deployment settings: what the shipped file holds, and values that cannot
// change the server's address or be used, each refused with a line.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/APIManager.h"
#include "game/ads/Deployment.h"
#include "game/ads/Monetization.h"
#include "game/ads/PromoLinkManager.h"

namespace haulway {
namespace {

// Checks how a deployment's JSON becomes settings and how those settings reach the game. Text goes
// through Deployment::Parse, or a file through Deployment::Read, and the tests look at the
// resulting fields, the address that endPointUrl() builds from host, port and path, and the lines
// caught by a hw::LogCapture opened beforehand. An empty address stands for no server. The last
// test hands deployments to RegisterMonetization and reads the addresses back per engine.
TEST(DeploymentTest, TheShippedFileNamesNoServerButTheAppsIdentityAndItsAdIdentifiers) {
    hw::LogCapture log;
    const Deployment d = Deployment::Read(Deployment::DefaultFile());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(d.host, "");
    // The host alone decides this: port and path hold usable values here, and the address is still
    // empty.
    EXPECT_EQ(d.endPointUrl(), "") << "no host: no request";
    EXPECT_EQ(d.port, 8080);
    EXPECT_EQ(d.path, "/game");
    EXPECT_FALSE(d.identity.GameName.empty());
    EXPECT_FALSE(d.identity.PkgName.empty());
    EXPECT_FALSE(d.identity.TokenNum.empty());
    // Only these five identifiers must be filled; the test passes whether or not the file gives
    // the other ad identifiers.
    for (const std::string* id :
         {&d.identity.PrimaryIntId, &d.identity.PrimaryVideoId, &d.identity.FallbackAppID,
          &d.identity.FallbackIntID, &d.identity.FallbackVideoID})
        EXPECT_FALSE(id->empty());
}

// Every key of the file's "app" and "adIds" reaches its own text of the identity.
TEST(DeploymentTest, EachKeyOfTheAppAndTheAdIdsReachesItsOwnTextOfTheIdentity) {
    hw::LogCapture log;
    // Every value is different, so two keys swapped on their way to the identity cannot cancel
    // out.
    const Deployment d = Deployment::Parse(R"({
        "app": {"GameName": "game", "PkgName": "pkg", "TokenNum": "token"},
        "adIds": {"PrimaryAppId": "p-app", "PrimaryIntId": "p-int", "PrimaryVideoId": "p-video",
                  "PrimaryBnrId": "p-banner", "PrimaryNativeId": "p-native",
                  "PrimaryOpenAppId": "p-open", "FallbackAppID": "f-app",
                  "FallbackIntID": "f-int", "FallbackVideoID": "f-video"}})",
                                           "d.json");
    EXPECT_TRUE(log.lines().empty());
    // Comparing the whole identity also catches text landing in a second field, which a check of
    // single fields would miss.
    EXPECT_EQ(d.identity, (AdIdentity{.PrimaryAppId = "p-app",
                                      .PrimaryIntId = "p-int",
                                      .PrimaryVideoId = "p-video",
                                      .PrimaryBnrId = "p-banner",
                                      .PrimaryNativeId = "p-native",
                                      .PrimaryOpenAppId = "p-open",
                                      .FallbackAppID = "f-app",
                                      .FallbackIntID = "f-int",
                                      .FallbackVideoID = "f-video",
                                      .GameName = "game",
                                      .PkgName = "pkg",
                                      .TokenNum = "token"}));
    // An identifier under "app", or the app's name under "adIds", is not read.
    const Deployment misplaced = Deployment::Parse(
        R"({"app": {"PrimaryIntId": "x"}, "adIds": {"GameName": "y"}})", "d.json");
    EXPECT_EQ(misplaced.identity, AdIdentity{});
}

TEST(DeploymentTest, AServerIsAHostPortAndPathOfPlainHttp) {
    const Deployment d = Deployment::Parse(
        R"({"server":{"host":"config.example","port":9090,"path":"/games/v2"}})", "d.json");
    EXPECT_EQ(d.endPointUrl(), "http://config.example:9090/games/v2");
    // A host alone is enough: port 8080 and path /game come from the defaults.
    EXPECT_EQ(Deployment::Parse(R"({"server":{"host":"127.0.0.1"}})", "d.json").endPointUrl(),
              "http://127.0.0.1:8080/game");
    // An IPv6 host keeps its brackets, which hold its own colons apart from the one before the
    // port. A bare "evil.example:81" is refused in the next test.
    EXPECT_EQ(Deployment::Parse(R"({"server":{"host":"[::1]"}})", "d.json").endPointUrl(),
              "http://[::1]:8080/game");
}

TEST(DeploymentTest, UnusableValuesKeepTheirDefaultsWithALineEach) {
    struct Case {
        const char* text;
        const char* complaint;
    };
    // Each text holds one bad value, so one line is expected from each. The script link needs the
    // R"x( delimiter because its text contains )" and would end a plain raw string early.
    for (Case c :
         {Case{R"({"server":{"host":"evil.example/x?"}})", "'host'"},
          Case{R"({"server":{"host":"user@evil.example"}})", "'host'"},
          Case{R"({"server":{"host":"evil.example:81"}})", "'host'"},
          Case{R"({"server":{"host":" spaced"}})", "'host'"},
          Case{R"({"server":{"host":7}})", "'host'"}, Case{R"({"server":{"port":0}})", "'port'"},
          Case{R"({"server":{"port":80.5}})", "'port'"},
          Case{R"({"server":{"path":"game"}})", "'path'"},
          Case{R"({"server":{"path":"/a?b=c"}})", "'path'"},
          Case{R"({"promoUrl":"file:///etc/passwd"})", "'promoUrl'"},
          Case{R"x({"promoUrl":"javascript:alert(1)"})x", "'promoUrl'"},
          Case{R"({"app":{"TokenNum":5}})", "'TokenNum'"},
          Case{R"({"adNetworks":{"primaryFill":"sometimes"}})", "'primaryFill'"},
          Case{R"({"adNetworks":{"fallbackFill":-1}})", "'fallbackFill'"},
          Case{R"({"adNetworks":{"showSeconds":"3"}})", "'showSeconds'"},
          Case{R"({"adIds":[]})", "'adIds'"}}) {
        // A fresh capture for each case keeps an earlier case's line out of the count.
        hw::LogCapture log;
        const Deployment d = Deployment::Parse(c.text, "d.json");
        // This must be an ASSERT: the checks below index the first line, which does not exist if
        // nothing was logged.
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_NE(log.lines()[0].text.find(c.complaint), std::string::npos) << c.text;
        EXPECT_NE(log.lines()[0].text.find("d.json"), std::string::npos);
        EXPECT_EQ(d.endPointUrl(), "") << c.text;
        // A port of 80.5 is refused whole, not cut to 80, so the default 8080 stands.
        EXPECT_EQ(d.port, 8080);
        EXPECT_EQ(d.path, "/game");
        EXPECT_EQ(d.promoUrl, "");
    }
}

TEST(DeploymentTest, AFileThatCannotBeReadMeansNoServer) {
    // In order: empty text, text that is no JSON, valid JSON whose top level is an array, and an
    // object cut off in the middle.
    for (const char* text : {"", "not json", "[1,2]", "{\"server\":"}) {
        hw::LogCapture log;
        EXPECT_EQ(Deployment::Parse(text, "d.json").endPointUrl(), "") << text;
        EXPECT_TRUE(log.contains("no configuration server, ads stay off")) << text;
    }
    hw::LogCapture log;
    EXPECT_EQ(Deployment::Read("/nonexistent/deployment.json").endPointUrl(), "");
    EXPECT_TRUE(log.contains("cannot be read"));
}

// Two programs in one process each reach the server and the link of their own deployment.
TEST(DeploymentTest, EachEngineTakesTheAddressesOfItsOwnDeployment) {
    hw::Engine a;
    hw::Engine b;
    RegisterMonetization(a, Deployment::Parse(R"({"server": {"host": "a.example"},
                                                  "promoUrl": "https://a.example/more"})",
                                              "a.json"));
    // The second registration comes before the first engine is read, so an address kept once for
    // the whole process would show up as b's address in a.
    RegisterMonetization(b, Deployment::Parse(R"({"server": {"host": "b.example"},
                                                  "promoUrl": "https://b.example/more"})",
                                              "b.json"));
    EXPECT_EQ(APIManager::endPointUrl(a), "http://a.example:8080/game");
    EXPECT_EQ(APIManager::endPointUrl(b), "http://b.example:8080/game");
    // The link is read straight after addComponent, with no frame stepped, so it must be set by
    // then.
    EXPECT_EQ(a.createObject("Promo").addComponent<PromoLinkManager>().url,
              "https://a.example/more");
    EXPECT_EQ(b.createObject("Promo").addComponent<PromoLinkManager>().url,
              "https://b.example/more");
}

}  // namespace
}  // namespace haulway

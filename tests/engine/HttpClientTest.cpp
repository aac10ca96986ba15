// The HTTP client on the loopback address: GET and multipart posts against the
// local configuration server, HTTP error statuses, network failures, replies
// that never come, and routines that wait for a request.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/platform/HttpClient.h"
#include "tests/support/ConfigServerProcess.h"
#include "tests/support/StepUntil.h"

namespace hw {
namespace {

using haulway::testing::ConfigServerProcess;
using haulway::testing::StepUntil;
using haulway::testing::TempFolder;

// The client belongs to the engine and makes progress as frames are stepped, so a test has to keep
// stepping to see a request end.
struct HttpClientTest : ::testing::Test {
    TempFolder folder;
    Engine engine;
    HttpClient& http = HttpClient::Of(engine);

    // Returns a reference into the request, so the request must outlive the result; the tests keep
    // it in a named variable for that reason. Running out of time fails the test but does not stop
    // it.
    const HttpResult& finish(HttpRequest& request) {
        EXPECT_TRUE(StepUntil(engine, [&] { return request.done(); }));
        return request.result();
    }
};

TEST_F(HttpClientTest, AGetReadsBodyAndStatusAndAPostSendsItsFieldsAsAMultipartForm) {
    ConfigServerProcess server(folder, {.data = R"({"status":200,"data":[1,2]})"});
    HttpRequest get = http.Get(server.base() + "/gamedetailsdata");
    const HttpResult& r = finish(get);
    EXPECT_FALSE(r.networkError);
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.httpError());
    EXPECT_EQ(r.body, R"({"status":200,"data":[1,2]})");

    HttpForm form;
    // Ampersand, equals sign and quotes have a meaning in form encodings or part headers, so they
    // show whether a value arrives unchanged. The empty token checks that a field without a value
    // is still sent.
    form.AddField("name", "Haul & Co = \"trucks\"");
    form.AddField("package_name", "com.example");
    form.AddField("token_no", "");
    HttpRequest post = http.PostForm(server.base() + "/adddetails", form);
    EXPECT_EQ(finish(post).status, 200);
    // The server's base address already ends in /game, hence the longer path here.
    auto posts = server.requests("POST", "/game/adddetails");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0]["multipart"].get<bool>());
    EXPECT_EQ(posts[0]["fields"], (nlohmann::json{{"name", "Haul & Co = \"trucks\""},
                                                  {"package_name", "com.example"},
                                                  {"token_no", ""}}));
    EXPECT_EQ(server.requests("GET", "/game/gamedetailsdata").size(), 1u);
    EXPECT_EQ(http.started(), 2);
    // Both request objects still exist, so a finished request stops counting as in flight without
    // being destroyed.
    EXPECT_EQ(http.inFlight(), 0u);
}

// A 503 is still an answer: networkError stays false, httpError is true, and the body can be read
// as usual.
TEST_F(HttpClientTest, AnErrorStatusIsAReplyWithItsStatusLineAndBody) {
    ConfigServerProcess server(folder, {.data = "{}", .reply = "error", .status = 503});
    HttpRequest get = http.Get(server.base() + "/gamedetailsdata");
    const HttpResult& r = finish(get);
    EXPECT_FALSE(r.networkError);
    EXPECT_TRUE(r.httpError());
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.error, "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(r.body, "{}");
}

TEST_F(HttpClientTest, NetworkFailuresSayWhy) {
    struct Case {
        const char* what;
        std::string url;
        const char* error;
    };
    // Nothing should be listening on an unused port, so the connection is refused at once and
    // needs no outside network.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(haulway::testing::UnusedPort()) + "/game/x";
    for (const Case& c : {Case{"refused", refused, "Couldn't connect to server"},
                          Case{"not http", "file:///etc/passwd", "Unsupported protocol"},
                          Case{"no address", "/gamedetailsdata", "URL"}}) {
        HttpRequest request = http.Get(c.url);
        const HttpResult& r = finish(request);
        EXPECT_TRUE(r.networkError) << c.what;
        // Looks for a part of the message only, since the rest of the wording may vary.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        EXPECT_TRUE(r.body.empty()) << c.what;
    }
}

TEST_F(HttpClientTest, AReplyLargerThanTheLimitFailsInsteadOfFillingMemory) {
    ConfigServerProcess server(folder, {.data = std::string(5000, 'x')});
    // Set before the request starts. The 5000 byte reply passes the limit, and the part already
    // received is not handed out.
    http.setMaxBodyBytes(4096);
    HttpRequest get = http.Get(server.base() + "/gamedetailsdata");
    const HttpResult& r = finish(get);
    EXPECT_TRUE(r.networkError);
    EXPECT_EQ(r.error, "the reply is larger than 4096 bytes");
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, AReplyThatNeverComesBlocksNoFrameAndDroppingTheRequestCancelsIt) {
    ConfigServerProcess server(folder, {.reply = "none"});
    // Held by pointer so that the test can destroy the request while it is still running.
    auto request = std::make_unique<HttpRequest>(http.Get(server.base() + "/gamedetailsdata"));
    // Waits until the server has seen the request, so that what is dropped below is really under
    // way and not still unsent.
    ASSERT_TRUE(StepUntil(engine, [&] { return server.requests().size() == 1; }));
    const int64_t frame = engine.time().frameCount;
    engine.stepFrames(120);
    EXPECT_EQ(engine.time().frameCount, frame + 120);
    EXPECT_FALSE(request->done());
    EXPECT_EQ(http.inFlight(), 1u);
    request.reset();
    EXPECT_EQ(http.inFlight(), 0u);
}

// A behaviour whose routine waits for a request, as the game's clients do.
struct Waiter : Behaviour {
    // Must be set before the first frame after the component is added, because Start begins the
    // fetch with it.
    std::string url;
    std::string body;
    bool finished = false;
    Routine fetch() {
        // The request lives in the routine's own frame, so destroying a suspended routine destroys
        // the request, and that cancels it.
        HttpRequest request = HttpClient::Of(engine()).Get(url);
        co_await request;
        body = request.result().body;
        finished = true;
    }
    void Start() override { StartRoutine(fetch()); }
};

TEST_F(HttpClientTest, ARoutineResumesOnceItsRequestIsDoneAndAnAbandonedOneReleasesIt) {
    ConfigServerProcess server(folder, {.data = "[]"});
    auto& waiter = engine.createObject("Waiter").addComponent<Waiter>();
    waiter.url = server.base() + "/gamedetailsdata";
    ASSERT_TRUE(StepUntil(engine, [&] { return waiter.finished; }));
    EXPECT_EQ(waiter.body, "[]");

    ConfigServerProcess silent(folder, {.reply = "none"});
    GameObject& host = engine.createObject("Abandoned");
    auto& abandoned = host.addComponent<Waiter>();
    abandoned.url = silent.base() + "/gamedetailsdata";
    ASSERT_TRUE(StepUntil(engine, [&] { return silent.requests().size() == 1; }));
    EXPECT_EQ(http.inFlight(), 1u);
    // No code here touches the request: destroying the host ends its routine, which releases it.
    // Two frames are allowed for that to happen.
    engine.destroy(host);
    engine.stepFrames(2);
    EXPECT_EQ(http.inFlight(), 0u);
}

}  // namespace
}  // namespace hw

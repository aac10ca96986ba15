// The network flag: a route to the configured server's host, looked at again
// every second, and forced on or off for tests.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/NetworkReachability.h"
#include "tests/support/StepUntil.h"

namespace hw {
namespace {

// Moves the reachable() flag of an Engine through changes of host and a forced value, then checks
// which hosts count as addresses. An address has its answer when setTarget returns, while a name
// needs engine steps before the flag can turn true. A forced value hides the real one until
// force(std::nullopt) lifts it.
TEST(NetworkReachabilityTest, NoHostIsNoNetworkAndTheLoopbackIsAlwaysRouted) {
    Engine engine;
    auto& net = NetworkReachability::Of(engine);
    EXPECT_FALSE(net.reachable());
    net.setTarget("127.0.0.1", 8080);
    EXPECT_TRUE(net.reachable()) << "an address is checked at once";
    net.setTarget("", 8080);
    EXPECT_FALSE(net.reachable());
    net.setTarget("localhost", 8080);
    EXPECT_TRUE(haulway::testing::StepUntil(engine, [&] { return net.reachable(); }))
        << "a name is resolved on a worker, then routed";
}

TEST(NetworkReachabilityTest, AForcedFlagWinsUntilItIsLifted) {
    Engine engine;
    auto& net = NetworkReachability::Of(engine);
    net.setTarget("127.0.0.1", 8080);
    net.force(false);
    // Gives the repeated check time to run, which must not overwrite the forced value.
    engine.stepFrames(120);
    EXPECT_FALSE(net.reachable());
    net.force(std::nullopt);
    // No frame is stepped after the lift, so the real state has to show at once.
    EXPECT_TRUE(net.reachable());
    net.setTarget("", 8080);
    net.force(true);
    EXPECT_TRUE(net.reachable());
}

TEST(NetworkReachabilityTest, AddressLiteralsAreToldFromNames) {
    struct Case {
        const char* host;
        bool address;
    };
    for (Case c : {Case{"127.0.0.1", true}, Case{"::1", true}, Case{"10.1.2.3", true},
                   Case{"localhost", false}, Case{"config.example", false}, Case{"", false}})
        EXPECT_EQ(NetworkReachability::IsAddress(c.host), c.address) << c.host;
}

}  // namespace
}  // namespace hw

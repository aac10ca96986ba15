/*
 * Checks the engine's event bus and its service registry, both of which tie an entry to a
 * component that owns it. Subscribers are found by the type of the published event and counted in
 * the result of publish; services are looked up by interface. In both halves destroying the
 * owner's object is enough to end the entry, with no call to unsubscribe or withdraw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace hw {
namespace {

struct Entered {
    int piece = 0;
};
struct Left {};

class Listener : public Behaviour {};

TEST(CoreEvents, ListenersHearTheirTypeInOrderUntilTheirOwnerGoes) {
    Engine engine;
    auto& first = engine.createObject("First").addComponent<Listener>();
    auto& second = engine.createObject("Second").addComponent<Listener>();
    std::vector<std::string> heard;
    engine.events().subscribe<Entered>(
        first, [&](const Entered& e) { heard.push_back("first " + std::to_string(e.piece)); });
    engine.events().subscribe<Entered>(
        second, [&](const Entered& e) { heard.push_back("second " + std::to_string(e.piece)); });
    engine.events().subscribe<Left>(second, [&](const Left&) { heard.push_back("left"); });

    // Counts the listeners reached: the one for Left is not among them.
    EXPECT_EQ(engine.events().publish(Entered{7}), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 7", "second 7"}));

    heard.clear();
    engine.destroyImmediate(first.gameObject());
    EXPECT_EQ(engine.events().publish(Entered{8}), 1);
    EXPECT_EQ(engine.events().publish(Left{}), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 8", "left"}));

    engine.destroyImmediate(second.gameObject());
    EXPECT_EQ(engine.events().publish(Entered{9}), 0);
}

TEST(CoreEvents, AListenerAddedWhileOneIsDeliveredHearsTheNextOne) {
    Engine engine;
    auto& owner = engine.createObject("Owner").addComponent<Listener>();
    int late = 0;
    // Subscribes from inside a delivery, which may not disturb the one under way. The new listener
    // joins from the next publish; that one adds yet another, but its result of 2 counts just the
    // two present when it began.
    engine.events().subscribe<Left>(owner, [&](const Left&) {
        engine.events().subscribe<Left>(owner, [&](const Left&) { ++late; });
    });
    EXPECT_EQ(engine.events().publish(Left{}), 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(engine.events().publish(Left{}), 2);
    EXPECT_EQ(late, 1);
}

struct Clock {
    virtual ~Clock() = default;
    virtual int now() const = 0;
};

// Provider and owner in one object, which is why it is passed twice to provide.
class ClockOwner : public Behaviour, public Clock {
  public:
    int value = 0;
    int now() const override { return value; }
};

TEST(CoreServices, TheLatestProviderServesUntilItIsWithdrawnOrDestroyed) {
    Engine engine;
    EXPECT_EQ(engine.services().get<Clock>(), nullptr);
    auto& a = engine.createObject("A").addComponent<ClockOwner>();
    auto& b = engine.createObject("B").addComponent<ClockOwner>();
    a.value = 1;
    b.value = 2;
    engine.services().provide<Clock>(a, a);
    ASSERT_NE(engine.services().get<Clock>(), nullptr);
    EXPECT_EQ(engine.services().get<Clock>()->now(), 1);

    engine.services().provide<Clock>(b, b);
    EXPECT_EQ(engine.services().get<Clock>()->now(), 2);
    engine.services().withdraw<Clock>(a);  // not the provider: nothing changes
    EXPECT_EQ(engine.services().get<Clock>()->now(), 2);

    // a was replaced, not kept in reserve, so losing b leaves no clock until a is provided again.
    engine.destroyImmediate(b.gameObject());
    EXPECT_EQ(engine.services().get<Clock>(), nullptr);
    engine.services().provide<Clock>(a, a);
    engine.services().withdraw<Clock>(a);
    EXPECT_EQ(engine.services().get<Clock>(), nullptr);
}

}  // namespace
}  // namespace hw

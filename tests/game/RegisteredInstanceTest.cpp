#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {
namespace {

enum class Rule { Take, KeepFirst, KeepFirstLater };

class Keeper : public hw::Behaviour {
  public:
    static RegisteredInstance<Keeper> instance;
    static Rule rule;

  protected:
    void Awake() override {
        switch (rule) {
            case Rule::Take:
                instance.take(*this);
                break;
            case Rule::KeepFirst:
                instance.keepFirst(*this);
                break;
            case Rule::KeepFirstLater:
                instance.keepFirstLater(*this);
                break;
        }
    }
    void OnDestroy() override { instance.release(*this); }
};
RegisteredInstance<Keeper> Keeper::instance;
Rule Keeper::rule = Rule::Take;

struct Case {
    Rule rule;
    bool secondRegistered;  // the newcomer holds the field afterwards
    bool secondGoneAtOnce;  // its object is gone before the next frame
    bool secondGoneAfterFrame;
};

class RegisteredInstanceTest : public ::testing::TestWithParam<Case> {};

TEST_P(RegisteredInstanceTest, ASecondManagerFollowsItsRule) {
    const Case c = GetParam();
    Keeper::rule = c.rule;
    hw::Engine engine;
    Keeper& first = engine.createObject("First").addComponent<Keeper>();
    EXPECT_EQ(Keeper::instance.get(), &first);

    hw::Handle<hw::GameObject> secondObject(&engine.createObject("Second"));
    Keeper& second = secondObject->addComponent<Keeper>();
    EXPECT_EQ(!secondObject, c.secondGoneAtOnce);
    if (!c.secondGoneAtOnce) {
        EXPECT_EQ(Keeper::instance.get() == &second, c.secondRegistered);
    }
    engine.step(1.0 / 60);
    EXPECT_EQ(!secondObject, c.secondGoneAfterFrame);
    EXPECT_EQ(Keeper::instance.get(), c.secondRegistered ? &second : &first);

    // The one that is not registered leaves the field alone when it goes; the registered
    // one clears it.
    if (c.secondRegistered) {
        engine.destroyImmediate(first.gameObject());
        EXPECT_EQ(Keeper::instance.get(), &second);
        engine.destroyImmediate(second.gameObject());
    } else {
        engine.destroyImmediate(first.gameObject());
    }
    EXPECT_FALSE(Keeper::instance);
}

INSTANTIATE_TEST_SUITE_P(Rules, RegisteredInstanceTest,
                         ::testing::Values(Case{Rule::Take, true, false, false},
                                           Case{Rule::KeepFirst, false, true, true},
                                           Case{Rule::KeepFirstLater, false, false, true}));

}  // namespace
}  // namespace haulway

/*
 * Checks a registry that keeps one manager of a type per engine, using a small component that
 * records which of its lifecycle steps ran. Each test builds its own engine, makes keepers through
 * one helper and reads the static field, which answers for the current engine. The cases cover a
 * newcomer while the place is taken, a scene change with and without survival, and two engines
 * side by side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {
namespace {

// A manager that registers as every manager does and notes which of its steps ran.
class Keeper : public hw::Behaviour {
  public:
    static RegisteredInstance<Keeper> instance;
    std::vector<std::string> steps;
    bool survives = false;

  protected:
    void Awake() override {
        // The order matters: a keeper that is refused the place never asks to survive scene loads.
        if (instance.claim(*this) && survives) gameObject().surviveSceneLoads();
    }
    void OnEnable() override { steps.push_back("OnEnable"); }
    void Start() override { steps.push_back("Start"); }
    void Update() override { steps.push_back("Update"); }
};
RegisteredInstance<Keeper> Keeper::instance;

Keeper& Make(hw::Engine& engine, const std::string& name, bool survives = false) {
    // Awake reads survives, so the flag must be set before Awake runs; the batch holds creation
    // and assignment together until endBatch.
    engine.beginBatch();
    Keeper& k = engine.createObject(name).addComponent<Keeper>();
    k.survives = survives;
    engine.endBatch();
    return k;
}

TEST(RegisteredInstance, TheFirstStaysAndANewcomerGivesWayWithoutRunning) {
    hw::Engine engine;
    Keeper& first = Make(engine, "First");
    EXPECT_EQ(Keeper::instance.get(), &first);

    Keeper& second = Make(engine, "Second");
    // The step below destroys this object. The handle then reads empty, while the plain reference
    // would dangle.
    hw::Handle<hw::GameObject> secondObject(&second.gameObject());
    EXPECT_EQ(Keeper::instance.get(), &first);
    EXPECT_FALSE(second.enabled()) << "switched off at once";
    EXPECT_TRUE(secondObject) << "its object goes at the end of the frame";
    engine.step(1.0 / 60);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(first.steps, (std::vector<std::string>{"OnEnable", "Start", "Update"}));

    // When the registered one goes the field reads empty, and the next one takes it.
    engine.destroyImmediate(first.gameObject());
    EXPECT_FALSE(Keeper::instance);
    Keeper& third = Make(engine, "Third");
    EXPECT_EQ(Keeper::instance.get(), &third);
    EXPECT_TRUE(third.enabled());
}

TEST(RegisteredInstance, ASurvivorKeepsItsPlaceAndASceneManagerHandsOver) {
    struct Case {
        bool survives;
        bool firstStaysRegistered;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.survives ? "survives scene loads" : "belongs to its scene");
        hw::Engine engine;
        Keeper* made = nullptr;
        engine.registerScene("Next", [&](hw::Engine& e) { made = &Make(e, "Next", c.survives); });
        Keeper& first = Make(engine, "First", c.survives);
        engine.loadSceneNow("Next");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(Keeper::instance.get(), c.firstStaysRegistered ? &first : made);
        // With survives true the refused newcomer is still waiting to be destroyed and goes in
        // this step; with false the first went with its scene.
        engine.step(1.0 / 60);
        EXPECT_EQ(engine.findObjectsOfType<Keeper>().size(), 1u) << "one in use at a time";
    }
}

TEST(RegisteredInstance, EachEngineHasItsOwn) {
    hw::Engine a;
    Keeper& inA = Make(a, "A");
    hw::Engine b;
    // b has no keeper yet, so the one registered in a must not show through.
    EXPECT_EQ(RegisteredInstance<Keeper>::In(b), nullptr);
    Keeper& inB = Make(b, "B");
    EXPECT_TRUE(inB.enabled()) << "the other engine's manager is no reason to give way";
    EXPECT_EQ(RegisteredInstance<Keeper>::In(a), &inA);
    EXPECT_EQ(RegisteredInstance<Keeper>::In(b), &inB);
    EXPECT_EQ(Keeper::instance.get(), &inB) << "the field reads the current engine";
}

}  // namespace
}  // namespace haulway

/*
 * Pins down when the engine calls the hooks of behaviours, and in what order. Most tests attach
 * probes that write a line to a shared journal from each hook, step the engine by fixed frames,
 * and compare the lines gathered since the last look with an exact list. Function slots on a probe
 * let a test act from inside a hook, for example to create, destroy or load a scene in the middle
 * of a frame. The journal must be declared before the engine, because objects ended with the
 * engine still write to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace hw;

namespace {

// Records every lifecycle call as "<id>.<Hook>" so a test can compare whole sequences.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
    // Hands over the lines and leaves the journal empty, so each comparison covers just what
    // happened since the previous one.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class Probe : public Behaviour {
  public:
    // The journal is kept by reference and is written to as late as OnDestroy, so it has to
    // outlive the probe.
    Probe(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}

    // These slots run after the hook's own line is written, so whatever they cause appears later
    // in the journal. An empty slot is skipped.
    std::function<void(Probe&)> onAwake, onStart, onUpdate;
    bool awoken = false;

    void Awake() override {
        awoken = true;
        note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void Start() override {
        note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { note("LateUpdate"); }
    // One hook serves both directions, and the slot runs for both, so a test that wants it once
    // has to clear it in between.
    void OnApplicationPause(bool paused) override {
        note(paused ? "Background" : "Foreground");
        if (onPause) onPause(*this);
    }
    void OnApplicationQuit() override { note("Quit"); }
    // The question is noted whatever the answer, so the journal shows who was asked even when the
    // quit is held off.
    bool OnApplicationWantsToQuit() override {
        note("WantsToQuit");
        return letsQuit;
    }
    std::function<void(Probe&)> onPause;
    bool letsQuit = true;
    void note(const std::string& what) { journal_.add(id_ + "." + what); }

  private:
    Journal& journal_;
    std::string id_;
};

// The object carries the probe's id as its name, so journal lines and lookups by name agree.
// Outside a scene builder, Awake and OnEnable have already run when this returns; inside one they
// wait for the builder, which leaves time to set onAwake on the returned probe.
Probe& MakeProbe(Engine& engine, Journal& journal, const std::string& id,
                 Transform* parent = nullptr) {
    return engine.createObject(id, parent).addComponent<Probe>(journal, id);
}

using Lines = std::vector<std::string>;
constexpr double kFrame = 0.25;  // exact in binary, so timers line up with frames

}  // namespace

TEST(CoreLifecycle, FrameOrderIsStartUpdateRoutinesTimersLateUpdate) {
    Journal j;  // first, so that it outlives the engine (which ends every object)
    Engine engine;
    Probe& a = MakeProbe(engine, j, "a");
    MakeProbe(engine, j, "b");
    EXPECT_EQ(j.take(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    // Start waits for the first frame, so a slot set after creation is still in time for it.
    a.onStart = [&](Probe& self) {
        // The probe is passed as a parameter and not captured: the coroutine keeps its parameters,
        // while the lambda object itself is gone once this statement ends.
        self.StartRoutine([](Probe& p) -> Routine {
            for (;;) {
                p.note("routine");
                co_await NextFrame();
            }
        }(self));
        Probe* p = &self;
        // With no delay the timer fires in the frame that sets it, and its period equals the frame
        // length, so it then fires once a frame.
        self.InvokeRepeating("timer", 0.f, static_cast<float>(kFrame), [p] { p->note("timer"); });
    };
    // The routine runs at once up to its first wait, so its line falls between the two Start
    // lines. It is not resumed again in the same frame.
    engine.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.Start", "a.routine", "b.Start", "a.Update", "b.Update", "a.timer",
                               "a.LateUpdate", "b.LateUpdate"}));
    // From the second frame on the routine has its regular place, after every Update and before
    // the timers.
    engine.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.Update", "b.Update", "a.routine", "a.timer", "a.LateUpdate",
                               "b.LateUpdate"}));
}

TEST(CoreLifecycle, BehaviourCreatedDuringUpdateStartsOnTheNextFrame) {
    Journal j;
    Engine engine;
    Probe& a = MakeProbe(engine, j, "a");
    engine.step(kFrame);
    j.take();
    a.onUpdate = [&](Probe& self) {
        MakeProbe(engine, j, "c");
        self.onUpdate = nullptr;
    };
    // The new probe wakes inside a's Update but gets neither Start, Update nor LateUpdate in this
    // frame.
    engine.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.Update", "c.Awake", "c.OnEnable", "a.LateUpdate"}));
    // The late starter goes first here because all pending Start calls come before the first
    // Update of the frame.
    engine.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"c.Start", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}));
}

TEST(CoreLifecycle, ActivationEnablingAndDestroy) {
    Journal j;
    Engine engine;
    Probe& parent = MakeProbe(engine, j, "p");
    Probe& child = MakeProbe(engine, j, "c", &parent.transform());
    engine.step(kFrame);
    j.take();

    // Deactivating reaches the children; reactivating never repeats Awake.
    parent.gameObject().setActive(false);
    // The child's own switch was not touched; it counts as inactive because its parent is.
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_EQ(j.take(), (Lines{"p.OnDisable", "c.OnDisable"}));
    engine.step(kFrame);
    EXPECT_EQ(j.take(), Lines{});
    parent.gameObject().setActive(true);
    EXPECT_EQ(j.take(), (Lines{"p.OnEnable", "c.OnEnable"}));

    // A disabled behaviour gets no Update; enabling it again calls OnEnable.
    child.setEnabled(false);
    // Disabling takes effect at the call, so c.OnDisable stands ahead of the frame's lines. The
    // parent is unaffected, since this switches one behaviour and not its object.
    engine.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"c.OnDisable", "p.Update", "p.LateUpdate"}));
    child.setEnabled(true);
    EXPECT_EQ(j.take(), Lines{"c.OnEnable"});

    // Destroy waits for the end of the frame; the parent takes its children with it.
    Handle<GameObject> parentObject(&parent.gameObject());
    // The handles are taken while the objects are alive; after the frame the plain references
    // parent and child may no longer be used, but a handle can still be asked.
    Handle<GameObject> childObject(&child.gameObject());
    Handle<Probe> childProbe(&child);
    parent.onUpdate = [&](Probe& self) { engine.destroy(self.gameObject()); };
    // Both probes finish the frame, LateUpdate included. Then disabling runs from the parent down,
    // while destruction runs from the child up, so a parent's OnDestroy comes after its child's.
    engine.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
                               "p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_FALSE(parentObject);
    EXPECT_FALSE(childObject);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(engine.find("p"), nullptr);
}

TEST(CoreLifecycle, DestroyImmediateAndComponentDestroy) {
    Journal j;
    Engine engine;
    Probe& a = MakeProbe(engine, j, "a");
    Probe& extra = a.gameObject().addComponent<Probe>(j, "x");
    j.take();

    Handle<Probe> extraHandle(&extra);
    // Destroying a component is put off in the same way as an object: the handle holds until the
    // step ends.
    engine.destroy(extra);
    EXPECT_TRUE(extraHandle);
    engine.step(kFrame);
    EXPECT_FALSE(extraHandle);
    // Just the extra probe went; the object and its first probe remain.
    EXPECT_EQ(a.gameObject().getComponents<Probe>().size(), 1u);
    j.take();

    Handle<GameObject> object(&a.gameObject());
    // Both hooks have run and the handle is empty by the time this returns, and the next step has
    // nothing left to call.
    engine.destroyImmediate(a.gameObject());
    EXPECT_EQ(j.take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(object);
    engine.step(kFrame);
    EXPECT_EQ(j.take(), Lines{});
}

TEST(CoreLifecycle, InactiveObjectAwakesWhenFirstActivated) {
    Journal j;
    Engine engine;
    GameObject& o = engine.createObject("o");
    o.setActive(false);
    // Adding a behaviour to an inactive object does not wake it, and stepping the engine does not
    // either.
    Probe& p = o.addComponent<Probe>(j, "o");
    engine.step(kFrame);
    EXPECT_FALSE(p.awoken);
    EXPECT_EQ(j.take(), Lines{});
    // The first activation brings the Awake that was held back, and the next frame then runs Start
    // and the updates as for a new object.
    o.setActive(true);
    engine.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));

    // Destroying an object that never woke calls no hook at all.
    GameObject& sleeper = engine.createObject("s");
    sleeper.setActive(false);
    sleeper.addComponent<Probe>(j, "s");
    // OnDisable and OnDestroy answer an earlier OnEnable and Awake, so a probe that had neither
    // stays silent.
    engine.destroyImmediate(sleeper);
    EXPECT_EQ(j.take(), (Lines{}));
}

TEST(CoreLifecycle, SceneLoadDisablesAllThenDestroysThenBuildsBeforeAnyStart) {
    Journal j;
    Engine engine;
    // Handles let the test ask after the load which objects are still alive.
    Handle<GameObject> oldA, survivor;
    engine.registerScene("One", [&](Engine& e) {
        Probe& a = MakeProbe(e, j, "a");
        MakeProbe(e, j, "b");
        Probe& s = MakeProbe(e, j, "s");
        // Marks s to be kept, which is why it has no OnDisable or OnDestroy line when scene One
        // goes.
        s.gameObject().surviveSceneLoads();
        oldA = &a.gameObject();
        survivor = &s.gameObject();
        // The load is requested in the middle of a frame, during Update, and must not cut short
        // the updates of b and s.
        a.onUpdate = [&e](Probe&) { e.loadScene("Two"); };
    });
    engine.registerScene("Two", [&](Engine& e) {
        MakeProbe(e, j, "c");
        MakeProbe(e, j, "d");
    });
    // Unlike loadScene, this builds the scene before returning, so the Awake lines are there
    // without a step.
    engine.loadSceneNow("One");
    EXPECT_EQ(engine.sceneName(), "One");
    EXPECT_EQ(j.take(),
              (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "s.Awake", "s.OnEnable"}));

    engine.step(kFrame);
    // The frame finishes, then the old scene goes (all disabled before any is destroyed).
    EXPECT_EQ(j.take(), (Lines{"a.Start", "b.Start", "s.Start", "a.Update", "b.Update", "s.Update",
                               "a.LateUpdate", "b.LateUpdate", "s.LateUpdate", "a.OnDisable",
                               "b.OnDisable", "a.OnDestroy", "b.OnDestroy", "c.Awake", "c.OnEnable",
                               "d.Awake", "d.OnEnable"}));
    EXPECT_EQ(engine.sceneName(), "Two");
    EXPECT_FALSE(oldA);
    ASSERT_TRUE(survivor);
    EXPECT_TRUE(survivor->activeInHierarchy());

    // The survivor was created before c and d, so it is updated ahead of them, and it gets no
    // second Start.
    engine.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"c.Start", "d.Start", "s.Update", "c.Update", "d.Update",
                               "s.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));

    // Loading an unknown scene name is logged with that name, and the current scene stays.
    LogCapture log;
    engine.loadScene("Nowhere");
    engine.step(kFrame);
    EXPECT_TRUE(log.contains("Nowhere"));
    EXPECT_EQ(engine.sceneName(), "Two");
}

TEST(CoreLifecycle, TemplateBuildsAFreshTreeAwakeAfterItIsPlaced) {
    Journal j;
    Engine engine;
    struct Seen {
        Vec3 position;
        size_t children;
    };
    std::vector<Seen> seen;
    // The recipe runs once per copy. The probe is added before the lid, yet its Awake must already
    // see one child and the final position, so waking has to wait until the recipe is done and the
    // copy is placed.
    Template recipe{
        "Crate", [&](GameObject& root) {
            Probe& p = root.addComponent<Probe>(j, "crate");
            p.onAwake = [&](Probe& self) {
                seen.push_back({self.transform().position(), self.transform().children().size()});
            };
            engine.createObject("Lid", &root.transform());
        }};
    GameObject& holder = engine.createObject("Holder");
    // The holder is moved off the origin so that world and local positions differ for the second
    // copy.
    holder.transform().setPosition({100.f, 0.f, 0.f});

    GameObject& first = engine.instantiate(recipe, {1.f, 2.f, 3.f}, math::Identity());
    GameObject& second =
        engine.instantiate(recipe, {0.f, 0.f, 5.f}, math::Identity(), &holder.transform());
    // Two copies from one recipe share nothing: the roots differ, and so do their lids.
    EXPECT_NE(&first, &second);
    ASSERT_NE(first.findChild("Lid"), nullptr);
    ASSERT_NE(second.findChild("Lid"), nullptr);
    EXPECT_NE(first.findChild("Lid"), second.findChild("Lid"));
    EXPECT_EQ(second.path(), "Holder/Crate");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].position, Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(seen[0].children, 1u);
    EXPECT_EQ(seen[1].position, Vec3(0.f, 0.f, 5.f));  // world placement
    // The copy stands at world x 0 under a holder at x 100, so its local x is 0 - 100 = -100.
    EXPECT_EQ(second.transform().localPosition(), Vec3(-100.f, 0.f, 5.f));
}

TEST(CoreLifecycle, InstantiateInsideAwakeFinishesBeforeTheNextSiblingWakes) {
    // A scene builder's objects wake in order; an Awake that instantiates a template
    // gets the copy fully awake back, and later objects of the scene are not woken early.
    Journal j;
    Engine engine;
    Template recipe{"Part", [&](GameObject& root) { root.addComponent<Probe>(j, "part"); }};
    engine.registerScene("S", [&](Engine& e) {
        Probe& a = MakeProbe(e, j, "a");
        // The slot can be set after the probe is made because waking is held back until the scene
        // builder returns.
        a.onAwake = [&](Probe& self) {
            GameObject& part = e.instantiate(recipe, &self.transform());
            // The note records whether the part was awake when instantiate returned, which the
            // order of the other lines alone would not show.
            self.note(part.getComponent<Probe>()->awoken ? "partAwake" : "partAsleep");
        };
        MakeProbe(e, j, "b");
    });
    engine.loadSceneNow("S");
    // The part's Awake and OnEnable are nested inside a's Awake, ahead of a's own OnEnable, while
    // b still waits for its turn.
    EXPECT_EQ(j.take(), (Lines{"a.Awake", "part.Awake", "part.OnEnable", "a.partAwake",
                               "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST(CoreLifecycle, FindByTagAndTypeSeeActiveObjectsOnly) {
    Journal j;
    Engine engine;
    Probe& on = MakeProbe(engine, j, "on");
    Probe& off = MakeProbe(engine, j, "off");
    on.gameObject().setTag("Player");
    off.gameObject().setTag("Player");
    // The second probe keeps its tag, so the searches below leave it out for being inactive and
    // not for lacking the tag.
    off.gameObject().setActive(false);

    EXPECT_EQ(engine.findWithTag("Player"), &on.gameObject());
    EXPECT_EQ(engine.findAllWithTag("Player"), std::vector<GameObject*>{&on.gameObject()});
    on.gameObject().setActive(false);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Probe>(), nullptr);
    // Both objects are inactive here. Passing true includes them, and the first one created is the
    // one returned.
    EXPECT_EQ(engine.findObjectOfType<Probe>(true), &on);
    off.gameObject().setActive(true);
    EXPECT_EQ(engine.findObjectOfType<Probe>(), &off);
    EXPECT_EQ(engine.findObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(engine.findWithTag("Untagged"), nullptr);
}

// The application's background, foreground and end reach every live behaviour in
// creation order, before anything is disabled; hidden ones hear nothing, and a
// hook that ends another behaviour does not leave the call to a dead one.
TEST(CoreLifecycle, ApplicationPauseAndQuitReachTheLiveBehaviours) {
    Journal j;
    Engine engine;
    MakeProbe(engine, j, "a");
    Probe& b = MakeProbe(engine, j, "b");
    Probe& hidden = MakeProbe(engine, j, "hidden");
    Probe& c = MakeProbe(engine, j, "c");
    hidden.gameObject().setActive(false);
    engine.step(kFrame);
    j.take();

    // The slot ends c while the call is still going round, before c's turn.
    b.onPause = [&](Probe&) { engine.destroyImmediate(c.gameObject()); };
    // c shows its OnDisable and OnDestroy but no Background line, as it was destroyed before the
    // call reached it.
    engine.applicationPaused(true);
    EXPECT_EQ(j.take(), (Lines{"a.Background", "b.Background", "c.OnDisable", "c.OnDestroy"}));
    // The slot must be cleared before the next call, because the reference c it uses no longer has
    // an object behind it.
    b.onPause = nullptr;
    engine.applicationPaused(false);
    EXPECT_EQ(j.take(), (Lines{"a.Foreground", "b.Foreground"}));
    // The quit lines stand alone: this call tells the behaviours and does not disable or destroy
    // them yet.
    engine.applicationQuit();
    EXPECT_EQ(j.take(), (Lines{"a.Quit", "b.Quit"}));
}

// Closing the application asks every live behaviour; one that holds it off keeps it
// running until it ends it itself.
TEST(CoreLifecycle, AQuitRequestIsHeldOffByABehaviourUntilItQuits) {
    Journal j;
    Engine engine;
    MakeProbe(engine, j, "a");
    Probe& b = MakeProbe(engine, j, "b");
    engine.step(kFrame);
    j.take();
    EXPECT_TRUE(engine.applicationWantsToQuit());
    EXPECT_EQ(j.take(), (Lines{"a.WantsToQuit", "b.WantsToQuit"}));
    b.letsQuit = false;
    // One refusal is enough to make the answer false. Asking does not end anything by itself, so
    // quitRequested stays false until quit is called.
    EXPECT_FALSE(engine.applicationWantsToQuit());
    EXPECT_EQ(j.take(), (Lines{"a.WantsToQuit", "b.WantsToQuit"}));
    EXPECT_FALSE(engine.quitRequested());
    engine.quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(CoreLifecycle, CurrentEngineIsTheNewestLiveOne) {
    // Holds only if no engine from an earlier test is still alive.
    EXPECT_EQ(Engine::current(), nullptr);
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(Engine::current(), second.get());
    // Ending the older engine must leave the newer one current; with both gone there is none.
    first.reset();  // out of creation order
    EXPECT_EQ(Engine::current(), second.get());
    second.reset();
    EXPECT_EQ(Engine::current(), nullptr);
}

namespace {

// Counts the call before throwing, so the count shows that Update was entered again after an
// earlier failure.
class Throwing : public hw::Behaviour {
  public:
    // Points at a counter in the test and has to be set before the first frame, since Update
    // writes through it without a check.
    int* updates = nullptr;
    void Update() override {
        ++*updates;
        throw std::runtime_error("broken on purpose");
    }
};

class Counting : public hw::Behaviour {
  public:
    int* updates = nullptr;
    void Update() override { ++*updates; }
};

TEST(CoreGuardedHooks, AThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    hw::Engine engine;
    int thrown = 0, counted = 0;
    engine.createObject("Bad").addComponent<Throwing>().updates = &thrown;
    // Created second, so its Update comes after the throwing one and would be lost if the
    // exception left the loop.
    engine.createObject("Good").addComponent<Counting>().updates = &counted;
    hw::LogCapture log;
    engine.stepFrames(2);
    EXPECT_EQ(thrown, 2);
    EXPECT_EQ(counted, 2);
    // Two frames give two log entries: the failing behaviour is not switched off after its first
    // exception.
    EXPECT_EQ(log.count("Update of 'Bad' failed: broken on purpose"), 2);
}

}  // namespace

namespace {

// However behaviours come and go between frames (hidden and shown in any order, some
// of them in the same frame), each frame updates those live in creation order.
TEST(CoreLifecycle, UpdatesRunInCreationOrderWhateverComesAndGoes) {
    Journal journal;  // outlives the engine, whose objects write to it as they go
    Engine engine;
    // The position in this list equals the probe's id, so probes[6] writes the lines that begin
    // with 6.
    std::vector<Probe*> probes;
    for (int i = 0; i < 8; ++i)
        probes.push_back(&MakeProbe(engine, journal, std::to_string(i)));
    // Runs one frame and keeps just the ids of the Update lines, so 3.Update becomes 3 and the
    // hide and show lines made between frames drop out.
    auto updates = [&] {
        engine.step(kFrame);
        Lines order;
        for (const std::string& line : journal.take())
            if (line.ends_with(".Update")) order.push_back(line.substr(0, line.find('.')));
        return order;
    };
    EXPECT_EQ(updates(), (Lines{"0", "1", "2", "3", "4", "5", "6", "7"}));
    for (int i : {6, 1, 4})
        probes[static_cast<size_t>(i)]->gameObject().setActive(false);
    EXPECT_EQ(updates(), (Lines{"0", "2", "3", "5", "7"}));
    // Back in another order, one hidden again and one shown in the same frame.
    for (int i : {4, 6, 1})
        probes[static_cast<size_t>(i)]->gameObject().setActive(true);
    // Probe 2 is still hidden when the frame runs, while probe 6 is hidden and shown again before
    // it. The order must come out as 0, 1, 3, 4, 5, 6, 7, with 6 called once and in its old place.
    probes[2]->gameObject().setActive(false);
    probes[6]->gameObject().setActive(false);
    probes[6]->gameObject().setActive(true);
    EXPECT_EQ(updates(), (Lines{"0", "1", "3", "4", "5", "6", "7"}));
    // The new probe joins at the end, and probe 2 returns between 1 and 3, not behind the
    // newcomer.
    MakeProbe(engine, journal, "8");
    probes[2]->gameObject().setActive(true);
    probes[0]->gameObject().setActive(false);
    EXPECT_EQ(updates(), (Lines{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

}  // namespace

namespace {

// Behaviours that take part in one pass only; the others are their class's empty ones.
class FixedOnly : public Behaviour {
  public:
    FixedOnly(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void FixedUpdate() override { journal_.add(id_ + ".FixedUpdate"); }

  private:
    Journal& journal_;
    std::string id_;
};

// Has no Start or Update of its own, so LateUpdate is the one line it can write.
class LateOnly : public Behaviour {
  public:
    LateOnly(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void LateUpdate() override { journal_.add(id_ + ".LateUpdate"); }

  private:
    Journal& journal_;
    std::string id_;
};

// A pass calls the behaviours that do something in it, in creation order, whatever
// mix of classes stands and whatever comes and goes; the others cost it nothing.
TEST(CoreLifecycle, EachPassCallsInCreationOrderTheBehavioursThatTakePartInIt) {
    Journal journal;
    Engine engine;
    const double frame = 1.0 / 60.0;  // one fixed step a frame
    Probe& a = MakeProbe(engine, journal, "a");
    engine.createObject("b").addComponent<FixedOnly>(journal, "b");
    // Kept as a pointer, unlike the others, so that it can be set to null once its object is
    // destroyed.
    auto* c = &engine.createObject("c").addComponent<LateOnly>(journal, "c");
    Probe& d = MakeProbe(engine, journal, "d");
    journal.take();
    // Steps one frame and filters out the lines of waking, showing, hiding and ending, leaving
    // Start and the three passes in the order they were called.
    auto passes = [&] {
        engine.step(frame);
        Lines calls;
        for (const std::string& line : journal.take())
            if (!line.ends_with(".OnEnable") && !line.ends_with(".OnDisable") &&
                !line.ends_with(".Awake") && !line.ends_with(".OnDestroy"))
                calls.push_back(line);
        return calls;
    };
    // The first frame: no fixed step for a behaviour not started yet.
    EXPECT_EQ(passes(), (Lines{"a.Start", "d.Start", "a.Update", "d.Update", "a.LateUpdate",
                               "c.LateUpdate", "d.LateUpdate"}));
    // With every behaviour started, the fixed step runs ahead of the updates in each frame.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(passes(), (Lines{"b.FixedUpdate", "a.Update", "d.Update", "a.LateUpdate",
                                   "c.LateUpdate", "d.LateUpdate"}));
    a.gameObject().setActive(false);
    EXPECT_EQ(passes(), (Lines{"b.FixedUpdate", "d.Update", "c.LateUpdate", "d.LateUpdate"}));
    // The probe is shown again before the next frame and takes its old place ahead of d.
    a.gameObject().setActive(true);
    // Made in a pass, a behaviour waits for the next frame; ended in one, it is called no more.
    a.onUpdate = [&](Probe&) {
        engine.createObject("e").addComponent<LateOnly>(journal, "e");
        a.onUpdate = nullptr;
    };
    // Ends c between the Update and LateUpdate passes of one frame, so its LateUpdate must not
    // come. The slot stays set and runs again in the following frame, which is why it tests c
    // first.
    d.onUpdate = [&](Probe&) {
        if (c) engine.destroyImmediate(c->gameObject());
        c = nullptr;
    };
    EXPECT_EQ(passes(),
              (Lines{"b.FixedUpdate", "a.Update", "d.Update", "a.LateUpdate", "d.LateUpdate"}));
    // The LateOnly object e, made during the previous frame's Update, now takes part, placed after
    // d because it was created last.
    EXPECT_EQ(passes(), (Lines{"b.FixedUpdate", "a.Update", "d.Update", "a.LateUpdate",
                               "d.LateUpdate", "e.LateUpdate"}));
}

}  // namespace

// Finding objects by tag: active objects only, in creation order, whatever happened
// to them since they were made (tags changed, parents hidden, objects destroyed).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

using namespace hw;

namespace {

// Parks its object when it is switched off and puts it back on the road when on.
class Parking : public Behaviour {
  public:
    // Changes the tag from inside the activation callback, so the lookup has to cope with a retag
    // while the object is being switched.
    void OnEnable() override { gameObject().setTag("Car"); }
    // Takes the object out of "Car" while it is going inactive; the next OnEnable brings the tag
    // back.
    void OnDisable() override { gameObject().setTag("Parked"); }
};

// Cars a and b at the top; c and d, cars too, on a piece; an untagged post.
struct Street {
    // Members initialise in declaration order, which makes the creation order a, b, piece, c, d,
    // post. The engine has to come first because car() uses it, and `piece` must precede c and d,
    // which take its address.
    Engine engine;
    GameObject& a = car("a");
    GameObject& b = car("b");
    GameObject& piece = engine.createObject("piece");
    GameObject& c = car("c", &piece);
    GameObject& d = car("d", &piece);
    GameObject& post = engine.createObject("post");

    GameObject& car(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent ? &parent->transform() : nullptr);
        // Tagged after creation, so a new car starts out as "Untagged" like `piece` and `post` and
        // then moves to "Car".
        o.setTag("Car");
        return o;
    }
};

// Whether `t` is `root` or lies below it.
bool Within(const Transform& t, const Transform& root) {
    // Starts at `t` itself, so an object counts as within itself. The random test relies on this
    // to refuse an object as its own parent.
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// Keeps the order of the input, so comparing names also checks the order of the results. Entries
// must not be null.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* o : objects)
        out.push_back(o->name());
    return out;
}

// One row of the table: `act` changes a new Street, then a lookup of `tag` must give exactly the
// names in `found`, in that order.
struct TagCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    std::function<void(Street&)> act;
    const char* tag;
    std::vector<std::string> found;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TagCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class FindByTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(FindByTag, FindsTheActiveObjectsOfTheTagInCreationOrder) {
    Street street;
    GetParam().act(street);
    EXPECT_EQ(Names(street.engine.findAllWithTag(GetParam().tag)), GetParam().found);
    // The single lookup must agree with the list: its first entry, or null when nothing matches.
    GameObject* first = street.engine.findWithTag(GetParam().tag);
    if (GetParam().found.empty()) {
        EXPECT_EQ(first, nullptr);
    } else {
        // Stops the test here on null, before the next line dereferences it.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name(), GetParam().found.front());
    }
}

// The expected lists follow the creation order a, b, piece, c, d, post with the unmatched names
// left out. "Untagged" can be looked up like any other tag.
INSTANTIATE_TEST_SUITE_P(
    Contract, FindByTag,
    ::testing::Values(TagCase{"AsMade", [](Street&) {}, "Car", {"a", "b", "c", "d"}},
                      TagCase{"NoneOfATag", [](Street&) {}, "Node", {}},
                      TagCase{"UntaggedObjects", [](Street&) {}, "Untagged", {"piece", "post"}},
                      TagCase{"ADeactivatedOneIsLeftOut",
                              [](Street& s) { s.b.setActive(false); },
                              "Car",
                              {"a", "c", "d"}},
                      TagCase{"BackInItsPlaceWhenActiveAgain",
                              [](Street& s) {
                                  // They go off as a, c and come back as c, a. An index that
                                  // appended on activation would give b, d, c, a; the expected
                                  // list needs each object back in its creation place.
                                  s.a.setActive(false);
                                  s.c.setActive(false);
                                  s.c.setActive(true);
                                  s.a.setActive(true);
                              },
                              "Car",
                              {"a", "b", "c", "d"}},
                      TagCase{"AHiddenParentHidesItsChildren",
                              [](Street& s) { s.piece.setActive(false); },
                              "Car",
                              {"a", "b"}},
                      TagCase{"AChildSwitchedOffStaysOutWhenItsParentComesBack",
                              [](Street& s) {
                                  // c is switched off while already hidden, so just its own flag
                                  // changes. When the piece returns, d comes back with it and c
                                  // must not.
                                  s.piece.setActive(false);
                                  s.c.setActive(false);
                                  s.piece.setActive(true);
                              },
                              "Car",
                              {"a", "b", "d"}},
                      TagCase{"RetaggedLeavesItsOldTag",
                              [](Street& s) { s.b.setTag("Node"); },
                              "Car",
                              {"a", "c", "d"}},
                      TagCase{"RetaggedJoinsItsNewTag",
                              [](Street& s) {
                                  // Tagged in the order d, post, a but expected as a, d, post: the
                                  // order of tagging doesn't count.
                                  s.d.setTag("Node");
                                  s.post.setTag("Node");
                                  s.a.setTag("Node");
                              },
                              "Node",
                              {"a", "d", "post"}},
                      TagCase{"RetaggedWhileInactiveCountsWhenActive",
                              [](Street& s) {
                                  // Both tags change while their objects are inactive. The post
                                  // must turn up under its new tag once it is active, and b, still
                                  // off, is missing from "Car" on both grounds.
                                  s.post.setActive(false);
                                  s.post.setTag("Car");
                                  s.b.setActive(false);
                                  s.b.setTag("Node");
                                  s.post.setActive(true);
                              },
                              "Car",
                              {"a", "c", "d", "post"}},
                      TagCase{"TaggedByItsOwnBehaviourAsItGoesOnAndOff",
                              [](Street& s) {
                                  // The post is already active, so adding the behaviour runs
                                  // OnEnable at once and makes it a "Car" without a direct setTag.
                                  s.post.addComponent<Parking>();
                                  s.a.addComponent<Parking>();
                                  // Runs OnDisable, so a loses its tag and its active state in the
                                  // same call; the index must remove it once and cleanly.
                                  s.a.setActive(false);
                              },
                              "Car",
                              {"b", "c", "d", "post"}},
                      TagCase{"DestroyedAtOnce",
                              [](Street& s) { s.engine.destroyImmediate(s.b); },
                              "Car",
                              {"a", "c", "d"}},
                      TagCase{"ADestroyedParentTakesItsChildren",
                              [](Street& s) { s.engine.destroyImmediate(s.piece); },
                              "Car",
                              {"a", "b"}},
                      TagCase{"DestroyedAtTheEndOfTheFrame",
                              [](Street& s) {
                                  // destroy() just schedules the removal; the step after it
                                  // reaches the end of the frame, where it happens.
                                  s.engine.destroy(s.a);
                                  s.engine.step(1.0 / 60.0);
                              },
                              "Car",
                              {"b", "c", "d"}},
                      TagCase{"MovedUnderAHiddenParent",
                              [](Street& s) {
                                  // The move alone makes a inactive in the hierarchy: its own flag
                                  // stays on and setActive is not called on it. Reparenting
                                  // therefore has to update the lookup too.
                                  s.post.setActive(false);
                                  s.a.transform().setParent(&s.post.transform());
                              },
                              "Car",
                              {"b", "c", "d"}},
                      TagCase{"MadeUnderAHiddenParentThenShown",
                              [](Street& s) {
                                  // e is created and tagged while hidden, so it must first enter
                                  // the lookup when its parent is shown. As the newest object it
                                  // comes last.
                                  s.piece.setActive(false);
                                  s.car("e", &s.piece);
                                  s.piece.setActive(true);
                              },
                              "Car",
                              {"a", "b", "c", "d", "e"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Until the end of the frame a destroyed object is still there to be found.
TEST(FindByTagFrames, AnObjectDestroyedLaterIsFoundUntilTheFrameEnds) {
    Street street;
    street.engine.destroy(street.b);
    EXPECT_EQ(Names(street.engine.findAllWithTag("Car")),
              (std::vector<std::string>{"a", "b", "c", "d"}));
}

// Many random changes of a streamed world: the lookups always agree with a scan of
// every object.
TEST(FindByTagFrames, AgreesWithAScanOfEveryObjectThroughManyChanges) {
    Engine engine;
    // A fixed seed, and plain modulo instead of the library's distributions, whose results differ
    // between implementations, so that a failing step number can be reproduced.
    std::mt19937 random(7);
    const std::vector<std::string> tags{"Car", "Node", "Untagged"};
    // Handles give null once their object is gone, so destroyed entries can stay in the list. It
    // never shrinks, which also keeps the names built from its size unique.
    std::vector<Handle<GameObject>> objects;
    // Tries up to eight random handles and gives null if all of them are dead, so callers must
    // check. The list must not be empty, because its size is the divisor.
    auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 8; ++tries)
            if (GameObject* o = objects[random() % objects.size()].get()) return o;
        return nullptr;
    };
    auto make = [&] {
        // The empty test comes first to keep pick() from dividing by zero. About a third of the
        // later objects go to the top level, as do those for which pick() finds nothing.
        GameObject* parent = objects.empty() || random() % 3 == 0 ? nullptr : pick();
        GameObject& o = engine.createObject("o" + std::to_string(objects.size()),
                                            parent ? &parent->transform() : nullptr);
        o.setTag(tags[random() % tags.size()]);
        objects.emplace_back(&o);
    };
    for (int i = 0; i < 60; ++i)
        make();
    // The slow reference answer: walks all objects and applies the conditions directly, with no
    // index. An object waiting for a deferred destroy must still be counted, as the test above
    // requires, so destroyed() has to stay false until the frame ends.
    auto scan = [&](const std::string& tag) {
        std::vector<GameObject*> out;
        for (const auto& o : engine.objects())
            if (o && !o->destroyed() && o->activeInHierarchy() && o->tag() == tag)
                out.push_back(o.get());
        return out;
    };
    for (int step = 0; step < 3000; ++step) {
        GameObject* o = pick();
        // Creation has a chance of 1 in 8. The two kinds of destruction have 1 in 32 each, so new
        // objects outnumber destroy calls by about two to one and the world doesn't run dry.
        switch (random() % 8) {
            case 0:
                make();
                break;
            case 1:
            case 2:
                // Flips the object's own flag even below a hidden parent, where the result must
                // not show until the parent returns.
                if (o) o->setActive(!o->activeSelf());
                break;
            case 3:
                if (o) o->setTag(tags[random() % tags.size()]);
                break;
            case 4:
                // Children go with their parent, so one call can empty several handles.
                if (o && random() % 4 == 0) engine.destroyImmediate(*o);
                break;
            case 5:
                // The new parent must not be the object itself or anything below it, or the
                // hierarchy would become a loop. Half of the accepted moves go to the top level
                // instead.
                if (GameObject* p = pick(); o && p && !Within(p->transform(), o->transform()))
                    o->transform().setParent(random() % 2 ? &p->transform() : nullptr);
                break;
            case 6:
                if (o && random() % 4 == 0) engine.destroy(*o);
                break;
            default:
                // Carries out the deferred destroys collected since the last step; until then
                // those objects remain in both results.
                engine.step(1.0 / 60.0);
                break;
        }
        for (const std::string& tag : tags) {
            // Compares pointers and order for every tag after every change, so the reported step
            // is the first one that broke the agreement.
            ASSERT_EQ(engine.findAllWithTag(tag), scan(tag)) << "step " << step << " " << tag;
            const auto all = scan(tag);
            ASSERT_EQ(engine.findWithTag(tag), all.empty() ? nullptr : all.front());
        }
    }
}

}  // namespace

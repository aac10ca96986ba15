// Collision groups and masks: which colliders touch, which ones a ray sees and
// which ones a trigger volume reports.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/PhysicsTestKit.h"
#include "tests/support/ExposedFields.h"

using namespace hw;
using namespace hw::testkit;

namespace {

// One bit per group, 4 and 8, so groups can be joined with | and taken out of a mask with & ~.
constexpr CollisionMask Cargo = 1u << 2;  // groups a game might name
constexpr CollisionMask Crates = 1u << 3;

// A filter is a group, which says what the collider is, followed by a mask, which says what it
// accepts. A case that gives only {Cargo} keeps the default mask.
const CollisionFilter Defaults{};
// Bodies pass through a marker, yet rays and trigger volumes whose mask includes its group still
// find it.
const CollisionFilter Marker = CollisionFilter::Marker();

// Shared base of the three parametrised suites below. Each test gets a fresh engine, and world
// must stay declared after it because it is taken from it.
class PhysicsFilterTest : public ::testing::Test {
  protected:
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);

    static PhysicsRecorder& rec(GameObject& o) { return *o.getComponent<PhysicsRecorder>(); }
    // Reaches the first collider on the object, which is enough for objects made by Box and
    // carrying just that one. An object without a collider must not be passed, as the pointer is
    // not checked.
    static void setFilter(GameObject& o, const CollisionFilter& f) {
        o.getComponent<Collider>()->setFilter(f);
    }
};

// A crate dropped on a floor: it lands on it and both hear of the contact, or it
// falls through without a word.
struct ContactCase {
    // Also becomes the end of the test's name, so it must be unique within its suite and free of
    // spaces and punctuation.
    const char* name;
    CollisionFilter crate;
    CollisionFilter floor;
    // Puts the floor's collider on a kinematic body instead of leaving it static, so the filter is
    // tried on both kinds.
    bool floorIsABody;
    bool lands;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class Contacts : public PhysicsFilterTest, public ::testing::WithParamInterface<ContactCase> {};

// Contact needs each side's mask to contain the other's group; one refusal is enough to let the
// crate through.
TEST_P(Contacts, ACrateLandsOnlyOnAFloorBothSidesAccept) {
    const ContactCase& c = GetParam();
    GameObject& floor = Box(engine, "floor", {0, -0.5f, 0}, {20, 1, 20});
    setFilter(floor, c.floor);
    floor.addComponent<PhysicsRecorder>();
    // Kinematic, so that the floor does not fall along with the crate.
    if (c.floorIsABody) floor.addComponent<Rigidbody>().setKinematic(true);
    GameObject& crate = Box(engine, "crate", {0, 2, 0}, Vec3(1));
    setFilter(crate, c.crate);
    crate.addComponent<Rigidbody>();
    crate.addComponent<PhysicsRecorder>();

    // Two seconds. The crate needs about 0.55 s for the 1.5 m down to the floor; with nothing in
    // its way it would fall nearly 20 m, far below the -5 checked for.
    Step(engine, 120);
    const float y = crate.transform().position().y;
    if (c.lands) {
        EXPECT_NEAR(y, 0.5f, 0.05f);
        EXPECT_EQ(rec(crate).count("collision", "floor"), 1);
        EXPECT_EQ(rec(floor).count("collision", "crate"), 1);
    } else {
        EXPECT_LT(y, -5.f) << "falls through the floor";
        // No call of any kind may have come, not just no collision.
        EXPECT_TRUE(rec(crate).calls.empty());
        EXPECT_TRUE(rec(floor).calls.empty());
    }
}

// In the cases that leave one side out, the other side still accepts, so they show that a single
// refusal decides. In the OwnGroups cases the masks cross: the crate is in group 8 and accepts 4,
// the floor is in 4 and accepts 8.
INSTANTIATE_TEST_SUITE_P(
    GroupsAndMasks, Contacts,
    ::testing::Values(
        ContactCase{"Defaults", Defaults, Defaults, false, true},
        ContactCase{"OnABodyDefaults", Defaults, Defaults, true, true},
        ContactCase{"MarkerFloor", Defaults, Marker, false, false},
        ContactCase{"MarkerFloorOnABody", Defaults, Marker, true, false},
        ContactCase{"MarkerCrate", Marker, Defaults, false, false},
        ContactCase{"FloorMaskLeavesOutTheCrate",
                    Defaults,
                    {Cargo, CollisionGroup::All & ~CollisionGroup::Default},
                    false,
                    false},
        ContactCase{"CrateMaskLeavesOutTheFloor",
                    {CollisionGroup::Default, CollisionGroup::All & ~Cargo},
                    {Cargo},
                    false,
                    false},
        ContactCase{"CrateMaskLeavesOutTheFloorBody",
                    {CollisionGroup::Default, CollisionGroup::All & ~Cargo},
                    {Cargo},
                    true,
                    false},
        ContactCase{"OwnGroupsThatAcceptEachOther", {Crates, Cargo}, {Cargo, Crates}, false, true},
        ContactCase{"OwnGroupsOnABody", {Crates, Cargo}, {Cargo, Crates}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The contact already exists when the filter changes, so the new filter has to end it. If the old
// contact lived on, the crate would still be at 0.5 after the second run of steps; set free, it
// drops almost 5 m in that second.
TEST_F(PhysicsFilterTest, ACollidersFilterChangedWhileItRestsLetsTheCrateThrough) {
    GameObject& floor = Box(engine, "floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = Box(engine, "crate", {0, 2, 0}, Vec3(1));
    crate.addComponent<Rigidbody>();
    Step(engine, 90);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    setFilter(floor, Marker);
    Step(engine, 60);
    EXPECT_LT(crate.transform().position().y, -1.f);
}

// Set while the floor is switched off, a filter applies once it is on again, whether
// it comes back in the same frame (a piece hidden and shown at once) or later.
TEST_F(PhysicsFilterTest, AFilterSetWhileSwitchedOffAppliesWhenOnAgain) {
    for (bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "same frame" : "a step later");
        // A new engine for each round, so the floor and crate of the first are not in the way of
        // the second.
        Engine e;
        GameObject& floor = Box(e, "floor", {0, -0.5f, 0}, {20, 1, 20});
        auto& box = *floor.getComponent<BoxCollider>();
        // Brings the floor into the world with its default filter first, so that there is an old
        // state which could wrongly come back.
        Step(e);
        box.setEnabled(false);
        // With this step the world runs once without the floor; otherwise it is switched off and
        // on again between two steps.
        if (!sameFrame) Step(e);
        box.setFilter(Marker);
        box.setEnabled(true);
        GameObject& crate = Box(e, "crate", {0, 2, 0}, Vec3(1));
        crate.addComponent<Rigidbody>();
        Step(e, 90);
        // A floor that came back with its old filter would hold the crate at 0.5; 1.5 s of free
        // fall take it from 2 to about -9.
        EXPECT_LT(crate.transform().position().y, -1.f) << "falls through the marker";
    }
}

// A ray along +z at a target, with a plain wall behind it: the names of what it
// hits, nearest first.
struct RayCase {
    const char* name;
    CollisionFilter target;
    bool targetOnABody;
    // The ray's mask, matched against the group of each collider on its way.
    CollisionMask sees;
    // Must not be empty: the test takes its first entry as the nearest hit.
    std::vector<std::string> hits;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class Rays : public PhysicsFilterTest, public ::testing::WithParamInterface<RayCase> {};

// No step is run before the rays are cast, so the colliders must be found as soon as they have
// been created.
TEST_P(Rays, ARaySeesTheGroupsOfItsMaskAndLooksPastTheOthers) {
    const RayCase& c = GetParam();
    if (c.targetOnABody) {
        GameObject& body = engine.createObject("body");
        body.transform().setPosition({0, 0, 5});
        body.addComponent<Rigidbody>().setKinematic(true);
        // A second collider on the same body with the default filter, 3 m up and out of the ray's
        // way. It makes sure that the target's filter counts for that one collider and not for the
        // body as a whole.
        Box(engine, "plain", {0, 3, 0}, Vec3(1), false, &body.transform());
        // Placed relative to the body at z = 5, so the target stands where the fixed one does in
        // the other branch.
        GameObject& target = Box(engine, "target", {0, 0, 0}, Vec3(1), false, &body.transform());
        setFilter(target, c.target);
    } else {
        setFilter(Box(engine, "target", {0, 0, 5}, Vec3(1)), c.target);
    }
    Box(engine, "wall", {0, 0, 10}, {4, 4, 1});

    std::vector<std::string> all;
    for (const RaycastHit& h : world.raycastAll({0, 0, 0}, {0, 0, 1}, 50.f, c.sees))
        all.push_back(h.gameObject->name());
    EXPECT_EQ(all, c.hits);
    // The single cast has to agree with the first entry of the full list under the same mask.
    auto nearest = world.raycast({0, 0, 0}, {0, 0, 1}, 50.f, c.sees);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->gameObject->name(), c.hits.front());
}

// The wall keeps the default filter, so it ends each list except that of the ray which sees Cargo
// alone. In the cases that look past the target, the wall as the only hit shows that the ray went
// on instead of stopping there.
INSTANTIATE_TEST_SUITE_P(
    GroupsAndMasks, Rays,
    ::testing::Values(
        RayCase{
            "DefaultRayDefaultTarget", Defaults, false, CollisionGroup::All, {"target", "wall"}},
        RayCase{"DefaultRayFindsMarkers", Marker, false, CollisionGroup::All, {"target", "wall"}},
        RayCase{
            "GroundRayLooksPastMarkers", Marker, false, CollisionGroup::AllButMarkers, {"wall"}},
        RayCase{"MarkerOnABody", Marker, true, CollisionGroup::All, {"target", "wall"}},
        RayCase{"GroundRayLooksPastAMarkerOnABody",
                Marker,
                true,
                CollisionGroup::AllButMarkers,
                {"wall"}},
        RayCase{"ARayOfOneGroupFindsOnlyIt", {Cargo}, false, Cargo, {"target"}},
        RayCase{"ARayOfAnotherGroupLooksPast", {Cargo}, false, CollisionGroup::Default, {"wall"}},
        // The target's own mask says what it touches, not who sees it.
        RayCase{"ATargetThatTouchesNothingIsSeen",
                {Cargo, CollisionGroup::None},
                false,
                CollisionGroup::All,
                {"target", "wall"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One of two colliders moves through the other (on a kinematic body); the volume's
// own recorder tells whether it saw the other.
struct VolumeCase {
    const char* name;
    CollisionFilter volume;
    CollisionFilter visitor;
    // Makes the visitor a trigger as well, so that two volumes meet.
    bool visitorIsAVolume;
    bool volumeMoves;  // otherwise the visitor moves
    bool seen;
};

void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

class Volumes : public PhysicsFilterTest, public ::testing::WithParamInterface<VolumeCase> {};

// The mover travels from z = -10 to 10 in 80 moves of 0.25 m. A 4 m volume and a 1 m visitor
// overlap while their centres are less than 2.5 m apart, which lasts about 20 steps, so the visit
// cannot be jumped over and should give one enter and one exit.
TEST_P(Volumes, AVolumeReportsTheGroupsOfItsMask) {
    const VolumeCase& c = GetParam();
    GameObject& volume = Box(engine, "volume", {0, 0, c.volumeMoves ? -10.f : 0.f}, Vec3(4), true);
    setFilter(volume, c.volume);
    volume.addComponent<PhysicsRecorder>();
    GameObject& visitor =
        Box(engine, "visitor", {0, 0, c.volumeMoves ? 0.f : -10.f}, Vec3(1), c.visitorIsAVolume);
    setFilter(visitor, c.visitor);
    visitor.addComponent<PhysicsRecorder>();
    GameObject& mover = c.volumeMoves ? volume : visitor;
    // Only the mover gets a body; the other collider stays static.
    mover.addComponent<Rigidbody>().setKinematic(true);

    for (int i = 0; i < 80; ++i) {
        mover.transform().translate({0, 0, 0.25f});
        Step(engine);
    }
    // Proves that the passage was completed. Without it, a mover that never arrived would satisfy
    // the cases that expect no report.
    ASSERT_GT(mover.transform().position().z, 9.f);
    const int expected = c.seen ? 1 : 0;
    EXPECT_EQ(rec(volume).count("enter", "visitor"), expected);
    EXPECT_EQ(rec(volume).count("exit", "visitor"), expected);
    // The visitor hears of the volume exactly when the volume hears of the visitor.
    EXPECT_EQ(rec(visitor).count("enter", "volume"), expected);
}

// For a solid visitor the volume's mask decides: a marker is reported although nothing solid
// touches it, and a default visitor is missed by a volume that accepts only markers. Between two
// volumes both must accept. In the last case the visitor's mask holds only Cargo, which leaves out
// the other's group, and neither side reports.
INSTANTIATE_TEST_SUITE_P(
    GroupsAndMasks, Volumes,
    ::testing::Values(
        VolumeCase{"Defaults", Defaults, Defaults, false, false, true},
        VolumeCase{"AMarkerOnABodyIsSeen", Defaults, Marker, false, false, true},
        VolumeCase{"AMovingVolumeFindsStaticMarkers", Defaults, Marker, false, true, true},
        VolumeCase{"AVolumeBlindToMarkers",
                   {CollisionGroup::Default, CollisionGroup::AllButMarkers},
                   Marker,
                   false,
                   true,
                   false},
        VolumeCase{"AVolumeThatSeesOnlyMarkers",
                   {CollisionGroup::Default, CollisionGroup::Marker},
                   Defaults,
                   false,
                   false,
                   false},
        VolumeCase{"AVolumeThatSeesOnlyMarkersFindsThem",
                   {CollisionGroup::Default, CollisionGroup::Marker},
                   Marker,
                   false,
                   true,
                   true},
        VolumeCase{"TwoVolumesThatSeeEachOther", Defaults, Defaults, true, true, true},
        VolumeCase{"TwoVolumesOneBlindToTheOther", Defaults, {Cargo, Cargo}, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both kinds of collider expose their shape and the settings every collider has, each
// name reaching its own setting.
TEST_F(PhysicsFilterTest, BothColliderKindsExposeTheirShapeAndSettingsByName) {
    GameObject& o = engine.createObject("Crate");
    BoxCollider& box = o.addComponent<BoxCollider>();
    SphereCollider& ball = o.addComponent<SphereCollider>();
    // Builds the entries common to both kinds: a name, the value to set and a getter that reads it
    // back. The getters outlive this call, which is sound because c is itself a reference, so they
    // refer to the collider and not to something local. Group and mask get different values, 4 and
    // 8, so that two swapped names would be noticed.
    auto settings = [](Collider& c) {
        auto vec = [&c] { return ToExposedJson(c.center()); };
        return std::vector<haulway::testing::SetByName>{
            {"center", Json::parse("[0.5, 1.5, -2.0]"), vec},
            {"isTrigger", true, [&c] { return Json(c.isTrigger()); }},
            {"collisionGroup", Cargo, [&c] { return Json(c.filter().group); }},
            {"collisionMask", Crates, [&c] { return Json(c.filter().mask); }},
            {"enabled", false, [&c] { return Json(c.enabled()); }}};
    };
    auto boxFields = settings(box);
    // Three different lengths, so that mixed-up axes show.
    boxFields.push_back(
        {"size", Json::parse("[2.0, 3.0, 4.0]"), [&box] { return ToExposedJson(box.size()); }});
    haulway::testing::ExpectSetByNameReadsBack(BoxCollider::Exposed(), &box, boxFields);
    // The same values again, but with getters bound to the sphere on the same object, so its
    // settings are read from it and not from the box.
    auto ballFields = settings(ball);
    ballFields.push_back({"radius", 1.25, [&ball] { return Json(ball.radius()); }});
    haulway::testing::ExpectSetByNameReadsBack(SphereCollider::Exposed(), &ball, ballFields);
}

}  // namespace

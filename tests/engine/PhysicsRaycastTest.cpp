#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/engine/PhysicsTestKit.h"

using namespace hw;
using namespace hw::testkit;

namespace {

class PhysicsRaycastTest : public ::testing::Test {
  protected:
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);

    std::vector<std::string> namesAlong(const Vec3& from, const Vec3& dir, float length) {
        std::vector<std::string> names;
        for (const auto& h : world.raycastAll(from, dir, length))
            names.push_back(h.gameObject->name());
        return names;
    }
};

TEST_F(PhysicsRaycastTest, NearestHitAndAllHitsInOrderWithinMaxLength) {
    // Created out of order so that sorting is what puts them in order.
    Box(engine, "far", {0, 0, 15}, Vec3(1));
    Box(engine, "near", {0, 0, 5}, Vec3(1));
    Box(engine, "middle", {0, 0, 10}, Vec3(1));

    auto hit = world.raycast({0, 0, 0}, {0, 0, 2}, 100.f);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "near");
    EXPECT_EQ(&hit->collider->gameObject(), hit->gameObject.get());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);

    EXPECT_EQ(namesAlong({0, 0, 0}, {0, 0, 1}, 100.f),
              (std::vector<std::string>{"near", "middle", "far"}));
    EXPECT_EQ(namesAlong({0, 0, 0}, {0, 0, 1}, 12.f), (std::vector<std::string>{"near", "middle"}));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}, 100.f));
}

TEST_F(PhysicsRaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
    Box(engine, "start box", {0, 0, 0}, Vec3(2));
    GameObject& ball = engine.createObject("start ball");
    ball.transform().setPosition({0, 0, 20});
    ball.addComponent<SphereCollider>().setRadius(1.f);
    Box(engine, "beyond", {0, 0, 5}, Vec3(1));

    auto fromBox = world.raycast({0.3f, 0.2f, 0.1f}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(fromBox);
    EXPECT_EQ(fromBox->gameObject->name(), "beyond");
    EXPECT_EQ(namesAlong({0.3f, 0.2f, 0.1f}, {0, 0, 1}, 100.f),
              (std::vector<std::string>{"beyond", "start ball"}));

    // From inside the sphere backwards: the box is found, the sphere is not.
    EXPECT_EQ(namesAlong({0, 0, 20.5f}, {0, 0, -1}, 100.f),
              (std::vector<std::string>{"beyond", "start box"}));
}

TEST_F(PhysicsRaycastTest, TriggerVolumesAreTransparent) {
    Box(engine, "volume", {0, 0, 3}, Vec3(2), true);
    Box(engine, "wall", {0, 0, 8}, Vec3(1));

    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "wall");
    EXPECT_EQ(namesAlong({0, 0, 0}, {0, 0, 1}, 100.f), (std::vector<std::string>{"wall"}));
}

TEST_F(PhysicsRaycastTest, MovedObjectsAreSeenAtOnceWithoutAStep) {
    GameObject& piece = engine.createObject("piece");
    GameObject& wall = Box(engine, "wall", {0, 0, 0}, Vec3(1), false, &piece.transform());
    GameObject& post = Box(engine, "post", {0, 0, 0}, Vec3(1));

    // A world piece parked at the origin and placed again: its child moves with it.
    piece.transform().setPosition({0, 0, 30});
    auto hit = world.raycast({0, 0, 20}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &wall);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

    post.transform().setPosition({0, 0, 25});
    hit = world.raycast({0, 0, 20}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &post);

    // Rotating and scaling count too: a box turned 90 degrees about y, 4 long in x.
    post.transform().setLocalScale({4, 1, 1});
    post.transform().setEulerAngles({0, 90, 0});
    hit = world.raycast({0, 0, 20}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.f, 1e-3f);

    // Deactivating the piece takes its collider out of the world.
    piece.setActive(false);
    post.setActive(false);
    EXPECT_FALSE(world.raycast({0, 0, 20}, {0, 0, 1}, 100.f));
    piece.setActive(true);
    EXPECT_TRUE(world.raycast({0, 0, 20}, {0, 0, 1}, 100.f));
}

TEST_F(PhysicsRaycastTest, ShownThenPlacedPiecesAreSeenOnlyWhereTheyEndUp) {
    auto names = [&](const Vec3& from) { return namesAlong(from, {0, 1, 0}, 20.f); };
    // Shown at the origin, then placed by its grandparent before any query.
    GameObject& road = engine.createObject("road");
    GameObject& piece = engine.createObject("piece", &road.transform());
    GameObject& kerb = Box(engine, "kerb", {0, 5, 0}, Vec3(1), false, &piece.transform());
    road.transform().setPosition({40, 0, 0});
    EXPECT_TRUE(names({0, 0, 0}).empty());
    EXPECT_EQ(names({40, 0, 0}), (std::vector<std::string>{"kerb"}));

    // Enabled and disabled again between two queries: never in the world.
    GameObject& flash = Box(engine, "flash", {0, 5, 0}, Vec3(1));
    flash.setActive(false);
    EXPECT_TRUE(names({0, 0, 0}).empty());
    EXPECT_EQ(world.colliderCount(), 1u);

    // Re-parented under another piece: it follows the new parent only.
    GameObject& other = engine.createObject("other");
    kerb.transform().setParent(&other.transform(), false);
    other.transform().setPosition({-40, 0, 0});
    EXPECT_EQ(names({-40, 0, 0}), (std::vector<std::string>{"kerb"}));
    road.transform().setPosition({80, 0, 0});
    EXPECT_EQ(names({-40, 0, 0}), (std::vector<std::string>{"kerb"}));
    EXPECT_TRUE(names({80, 0, 0}).empty());
}

// A hidden collider stays registered, dormant: whatever happened to it while it
// was hidden must hold when it is shown again.
TEST_F(PhysicsRaycastTest, HiddenCollidersComeBackAsTheyAreWhenShownAgain) {
    GameObject& piece = engine.createObject("piece");
    GameObject& kerb = Box(engine, "kerb", {0, 0, 10}, Vec3(1), false, &piece.transform());
    GameObject& gate = Box(engine, "gate", {0, 0, 20}, Vec3(1));
    auto& box = *kerb.getComponent<BoxCollider>();
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100.f));
    Step(engine);

    for (int round = 0; round < 3; ++round) {
        piece.setActive(false);
        gate.setActive(false);
        EXPECT_EQ(world.colliderCount(), 0u);
        EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100.f));
        Step(engine);
        // Moved and resized while hidden; the gate turns into a trigger volume.
        piece.transform().setPosition({0, 0, static_cast<float>(round)});
        box.setSize({1, 1, 3});
        gate.getComponent<BoxCollider>()->setTrigger(true);
        piece.setActive(true);
        gate.setActive(true);
        EXPECT_EQ(world.colliderCount(), 2u);
        auto hits = world.raycastAll({0, 0, 0}, {0, 0, 1}, 100.f);
        ASSERT_EQ(hits.size(), 1u) << "round " << round;
        EXPECT_EQ(hits[0].gameObject.get(), &kerb);
        EXPECT_NEAR(hits[0].distance, 8.5f + static_cast<float>(round), 1e-3f);
        Step(engine);
    }

    // A body that comes to carry a hidden collider takes it when it is shown.
    piece.setActive(false);
    auto& body = piece.addComponent<Rigidbody>();
    body.setKinematic(true);
    piece.setActive(true);
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->attachedRigidbody(), &body);

    // Destroyed while hidden, it is gone for good.
    gate.setActive(false);
    engine.destroyImmediate(gate);
    EXPECT_EQ(world.colliderCount(), 1u);
    Step(engine);
}

// Hidden and shown again before the physics world next looks (a city behind the
// truck as it drives onto a road): it is where it stands when shown, in its shape
// then, solid for bodies; hidden for good, it is gone at once.
TEST_F(PhysicsRaycastTest, HiddenAndShownInOneFrameItIsWhereAndWhatItIsWhenShown) {
    struct Case {
        const char* name;
        Vec3 moveBy;
        float length;
    };
    const Case cases[] = {
        {"untouched", Vec3(0.f), 1.f},
        {"parked and put back", Vec3(0.f), 1.f},
        {"moved", Vec3(0, 0, 4), 1.f},
        {"resized", Vec3(0.f), 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        PhysicsWorld& w = PhysicsWorld::Of(e);
        GameObject& piece = e.createObject("piece");
        GameObject& kerb = Box(e, "kerb", {0, 0, 10}, Vec3(1), false, &piece.transform());
        ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, 100.f));
        Step(e);
        piece.setActive(false);
        if (std::string(c.name) == "parked and put back") {
            piece.transform().setPosition({500, 0, 500});
            piece.transform().setPosition({0, 0, 0});
        }
        piece.transform().setPosition(c.moveBy);
        kerb.getComponent<BoxCollider>()->setSize({1, 1, c.length});
        piece.setActive(true);
        auto hits = w.raycastAll({0, 0, 0}, {0, 0, 1}, 100.f);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].distance, 10.f + c.moveBy.z - 0.5f * c.length, 1e-3f);
        EXPECT_EQ(w.colliderCount(), 1u);
        // A ball dropped on it where it stands now comes to rest on top.
        GameObject& ball = e.createObject("ball");
        ball.transform().setPosition({0, 2, 10 + c.moveBy.z});
        ball.addComponent<SphereCollider>().setRadius(0.25f);
        ball.addComponent<Rigidbody>().setMass(1.f);
        Step(e, 120);
        EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.05f);
        // Hidden with nothing in between, it is gone for rays at once.
        piece.setActive(false);
        EXPECT_TRUE(w.raycastAll({0, 0, 0}, {0, 0, 1}, 100.f).empty());
    }
}

// Colliders shown together go into the physics world as one batch; each must
// still be found alone, and leave alone, whatever else came with it.
TEST_F(PhysicsRaycastTest, ABatchOfCollidersIsFoundAndRemovedOneByOne) {
    std::vector<GameObject*> row;
    for (int i = 0; i < 50; ++i)
        row.push_back(&Box(engine, "b" + std::to_string(i), {3.f * i, 0, 0}, Vec3(1)));
    Step(engine);
    for (int i = 0; i < 50; i += 2)
        row[i]->setActive(false);
    Step(engine);
    for (int i = 0; i < 50; ++i) {
        auto hit = world.raycast({3.f * i, 5, 0}, {0, -1, 0}, 10.f);
        EXPECT_EQ(hit.has_value(), i % 2 == 1) << i;
    }
    // Moved after the batch: found at the new place only.
    row[1]->transform().setPosition({0, 0, 40});
    EXPECT_FALSE(world.raycast({3, 5, 0}, {0, -1, 0}, 10.f));
    EXPECT_TRUE(world.raycast({0, 5, 40}, {0, -1, 0}, 10.f));
    EXPECT_EQ(world.colliderCount(), 25u);
}

TEST_F(PhysicsRaycastTest, CentreOffsetAndSizeChangesApply) {
    GameObject& o = Box(engine, "offset", {0, 0, 10}, Vec3(1));
    auto& box = *o.getComponent<BoxCollider>();
    box.setCenter({0, 0, -4});
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    box.setSize({1, 1, 3});
    hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsRaycastTest, HitsTheChildColliderOfABody) {
    GameObject& truck = engine.createObject("truck");
    truck.transform().setPosition({0, 0, 10});
    truck.addComponent<Rigidbody>().setKinematic(true);
    Box(engine, "cab", {0, 0, -1}, Vec3(1), false, &truck.transform());
    Box(engine, "trailer", {0, 0, 3}, Vec3(1), false, &truck.transform());

    EXPECT_EQ(namesAlong({0, 0, 0}, {0, 0, 1}, 100.f),
              (std::vector<std::string>{"cab", "trailer"}));
    // The body follows its transform for queries as well.
    truck.transform().setPosition({0, 0, 20});
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 18.5f, 1e-3f);
}

// A ray that sees only groups no fixed collider belongs to meets the bodies alone, a
// body that has stood still for a long while and one moved by hand included, and sees
// what a walk through the whole scene's tree would; a fixed collider of its group
// brings the whole scene back.
TEST_F(PhysicsRaycastTest, ARayForBodiesAloneFindsWhatTheWholeSceneWould) {
    constexpr CollisionMask Cars = 1u << 8, Trucks = 1u << 9;
    auto body = [&](const std::string& name, const Vec3& at, CollisionMask group, bool kinematic) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setKinematic(kinematic);
        rb.setUseGravity(false);
        auto& box = o.addComponent<BoxCollider>();
        box.setFilter({group, CollisionGroup::All});
        return &o;
    };
    for (int i = 0; i < 40; ++i)
        Box(engine, "wall" + std::to_string(i), {0, 0, 3.f + 0.5f * i}, Vec3(0.2f, 4.f, 0.1f));
    GameObject* standing = body("standing", {0, 0, 12}, Cars, true);
    GameObject* moved = body("moved", {0, 0, 28}, Cars, true);
    body("truck", {0, 0, 35}, Trucks, false);  // clear of the walls, resting
    body("beside", {5, 0, 8}, Cars, true);
    Step(engine, 300);  // long enough for anything still to settle in the fixed tree
    moved->transform().setPosition({0, 0, 16});
    auto seen = [&](CollisionMask mask) {
        std::vector<std::string> names;
        for (const auto& h : world.raycastAll({0, 0, 0}, {0, 0, 1}, 40.f, mask))
            names.push_back(h.gameObject->name());
        return names;
    };
    EXPECT_EQ(seen(Cars), (std::vector<std::string>{"standing", "moved"}));
    EXPECT_EQ(seen(Cars | Trucks), (std::vector<std::string>{"standing", "moved", "truck"}));
    auto nearest = world.raycast({0, 0, 0}, {0, 0, 1}, 40.f, Cars | Trucks);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->gameObject->name(), "standing");
    EXPECT_EQ(seen(Cars | CollisionGroup::Default).size(), 42u) << "walls and cars";
    standing->setActive(false);
    EXPECT_EQ(seen(Cars), (std::vector<std::string>{"moved"}));
    // A fixed collider in the cars' group.
    GameObject& post = Box(engine, "post", {0, 0, 10}, Vec3(1));
    post.getComponent<BoxCollider>()->setFilter({Cars, CollisionGroup::All});
    EXPECT_EQ(seen(Cars), (std::vector<std::string>{"post", "moved"}));
    post.setActive(false);
    EXPECT_EQ(seen(Cars), (std::vector<std::string>{"moved"}));
}

// A marker (one that touches nothing) is found by the rays that see it where it stands
// now, moved by hand or hidden and shown again; the others never meet it.
TEST_F(PhysicsRaycastTest, AMarkerIsFoundWhereItIsNowByTheRaysThatSeeIt) {
    GameObject& marker = Box(engine, "marker", {0, 0, 10}, Vec3(0.5f));
    marker.getComponent<BoxCollider>()->setFilter(CollisionFilter::Marker());
    Box(engine, "wall", {0, 0, 30}, Vec3(1));
    auto first = [&](const Vec3& from, CollisionMask sees) {
        auto hit = world.raycast(from, {0, 0, 1}, 100.f, sees);
        return hit ? hit->gameObject->name() : std::string("-");
    };
    EXPECT_EQ(first({0, 0, 0}, CollisionGroup::All), "marker");
    EXPECT_EQ(first({0, 0, 0}, CollisionGroup::AllButMarkers), "wall");
    marker.transform().setPosition({5, 0, 20});
    EXPECT_EQ(first({0, 0, 0}, CollisionGroup::All), "wall");
    EXPECT_EQ(first({5, 0, 0}, CollisionGroup::All), "marker");
    marker.setActive(false);
    EXPECT_EQ(first({5, 0, 0}, CollisionGroup::All), "-");
    marker.setActive(true);
    EXPECT_EQ(first({5, 0, 0}, CollisionGroup::Marker), "marker");
}

TEST_F(PhysicsRaycastTest, BadRaysAreLoggedAndHitNothing) {
    Box(engine, "wall", {0, 0, 5}, Vec3(1));
    LogCapture log;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100.f));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, std::nanf(""), 1}, 100.f));
    EXPECT_EQ(log.count("Ray cast ignored"), 2);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -1.f));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity()));
}

// Each ray of a batch meets what it meets cast alone, and that is the right thing: the
// ground through a trigger volume, nothing past the ray's end or into the sky, the
// ground from inside a body (the one it starts in is not met) and from inside the body
// ignored, a car from above and from the side, a marker only when markers are seen, and
// a ground 200 m away from the others of its batch.
TEST_F(PhysicsRaycastTest, EachRayOfABatchMeetsWhatItMeetsAlone) {
    Box(engine, "ground", {0, -0.5f, 0}, Vec3(60, 1, 60));
    Box(engine, "far ground", {200, -0.5f, 0}, Vec3(20, 1, 20));
    Box(engine, "volume", {0, 1, 0}, Vec3(20, 2, 20), true);
    GameObject& marker = Box(engine, "marker", {0, 0.25f, 5}, Vec3(0.5f));
    marker.getComponent<BoxCollider>()->setFilter(CollisionFilter::Marker());
    GameObject& car = engine.createObject("car");
    car.transform().setPosition({5, 0.5f, 0});
    car.addComponent<Rigidbody>().setUseGravity(false);
    car.addComponent<BoxCollider>().setSize({1.8f, 1.f, 4.f});
    GameObject& truck = engine.createObject("truck");
    truck.transform().setPosition({-5, 1, 0});
    auto& truckBody = truck.addComponent<Rigidbody>();
    truckBody.setUseGravity(false);
    Box(engine, "cab", {0, 0, 0}, Vec3(2.5f, 2.f, 6.f), false, &truck.transform());
    Step(engine);

    const Vec3 down(0, -1, 0);
    struct Case {
        RaySegment ray;
        bool markers;
        const char* meets;  // "-": nothing
        float distance;
    };
    const std::vector<Case> cases{
        {{{0, 3, 0}, down, 5}, false, "ground", 3.f},
        {{{0, 3, 0}, {0, 2, 0}, 5}, false, "-", 0.f},
        {{{0, 3, 0}, down, 2.5f}, false, "-", 0.f},
        {{{5, 0.7f, 0}, down, 5}, false, "ground", 0.7f},
        {{{5, 3, 0}, down, 5}, false, "car", 2.f},
        {{{0, 0.5f, -1}, {1, 0, 0}, 20}, false, "car", 4.1f},
        {{{-5, 1, 0}, down, 5}, false, "ground", 1.f},
        {{{-5, 3, 0}, down, 5}, false, "ground", 3.f},
        {{{0, 3, 5}, down, 5}, false, "ground", 3.f},
        {{{200, 3, 0}, down, 5}, false, "far ground", 3.f},
        {{{0, 3, 5}, down, 5}, true, "marker", 2.5f},
        {{{0.5f, 3, 5}, down, 5}, true, "ground", 3.f},
        {{{5, 3, 0}, down, 5}, true, "car", 2.f},
    };
    for (const bool markers : {false, true}) {
        std::vector<RaySegment> rays;
        std::vector<const Case*> of;
        for (const Case& c : cases)
            if (c.markers == markers) {
                rays.push_back(c.ray);
                of.push_back(&c);
            }
        const CollisionMask sees = markers ? CollisionGroup::All : CollisionGroup::AllButMarkers;
        std::vector<std::optional<RaycastHit>> together;
        world.raycastsIgnoring(truckBody, rays, sees, together);
        ASSERT_EQ(together.size(), rays.size());
        for (size_t i = 0; i < rays.size(); ++i) {
            const Case& c = *of[i];
            SCOPED_TRACE(std::string("ray to ") + c.meets + " " + std::to_string(i));
            const auto alone = world.raycastIgnoring(truckBody, c.ray.origin, c.ray.direction,
                                                     c.ray.maxDistance, sees);
            ASSERT_EQ(together[i].has_value(), alone.has_value());
            EXPECT_EQ(together[i] ? together[i]->gameObject->name() : std::string("-"), c.meets);
            if (!alone) continue;
            EXPECT_NEAR(together[i]->distance, c.distance, 1e-4f);
            EXPECT_EQ(together[i]->collider.get(), alone->collider.get());
            EXPECT_EQ(together[i]->distance, alone->distance);
            EXPECT_EQ(together[i]->normal, alone->normal);
            EXPECT_EQ(together[i]->point, alone->point);
        }
    }

    // Cast past the truck's object (a view behind it) instead of ignoring its body: the cab
    // below it is passed, the car is met, and a ray that meets nothing else meets nothing.
    Box(engine, "wall", {-20, 1, 0}, Vec3(1, 4, 10));
    const std::vector<std::pair<RaySegment, const char*>> past{
        {{{-10, 0.5f, 0}, {1, 0, 0}, 20}, "car"},  {{{-10, 0.5f, 0}, {1, 0, 0}, 8}, "-"},
        {{{-2, 0.5f, 0}, {-1, 0, 0}, 30}, "wall"}, {{{-5, 1.5f, 0}, {0, 1, 0}, 10}, "-"},
        {{{-5, 5, 0}, down, 10}, "ground"},
    };
    std::vector<RaySegment> rays;
    for (const auto& [ray, meets] : past)
        rays.push_back(ray);
    std::vector<std::optional<RaycastHit>> together;
    world.raycastsPast(truck, rays, CollisionGroup::AllButMarkers, together);
    ASSERT_EQ(together.size(), rays.size());
    for (size_t i = 0; i < rays.size(); ++i) {
        SCOPED_TRACE(std::string("past the truck to ") + past[i].second);
        EXPECT_EQ(together[i] ? together[i]->gameObject->name() : std::string("-"), past[i].second);
        // The first of all its hits that is not the cab.
        std::optional<RaycastHit> alone;
        for (const RaycastHit& hit :
             world.raycastAll(rays[i].origin, rays[i].direction, rays[i].maxDistance,
                              CollisionGroup::AllButMarkers))
            if (hit.gameObject->name() != "cab") {
                alone = hit;
                break;
            }
        ASSERT_EQ(together[i].has_value(), alone.has_value());
        if (!alone) continue;
        EXPECT_EQ(together[i]->collider.get(), alone->collider.get());
        EXPECT_EQ(together[i]->distance, alone->distance);
        EXPECT_EQ(together[i]->normal, alone->normal);
    }
}

// Rays cast together (a vehicle's wheels) meet what each would meet cast alone, to the
// bit: among boxes whose tops lie level side by side (which one a ray meets first is a
// tie), tilted boxes, a moving body, the body they ignore, volumes and markers; rays
// close together and far apart; a bad ray among them is logged and meets nothing.
TEST_F(PhysicsRaycastTest, RaysCastTogetherMeetWhatEachMeetsAlone) {
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 6; ++k)
            Box(engine, "slab" + std::to_string(i) + "_" + std::to_string(k),
                {2.f * i, 0.f, 3.f * k}, Vec3(2.2f, 1.f, 3.2f));
    for (int i = 0; i < 5; ++i) {
        GameObject& ramp = Box(engine, "ramp" + std::to_string(i), {4.f * i + 1.f, 0.6f, 7.f},
                               Vec3(3.f, 0.4f, 2.f));
        ramp.transform().setRotation(math::Euler({8.f * i - 15.f, 20.f * i, 5.f}));
    }
    Box(engine, "volume", {10, 1, 6}, Vec3(30, 2, 30), true);
    GameObject& marker = Box(engine, "marker", {6, 1.2f, 6}, Vec3(0.5f));
    marker.getComponent<BoxCollider>()->setFilter(CollisionFilter::Marker());
    GameObject& truck = engine.createObject("truck");
    truck.transform().setPosition({8, 1.6f, 6});
    auto& truckBody = truck.addComponent<Rigidbody>();
    truckBody.setUseGravity(false);
    Box(engine, "cab", {0, 0, 0}, Vec3(2.5f, 1.f, 6.f), false, &truck.transform());
    GameObject& car = engine.createObject("car");
    car.transform().setPosition({14, 1.4f, 9});
    car.addComponent<Rigidbody>().setUseGravity(false);
    car.addComponent<BoxCollider>().setSize({1.8f, 0.6f, 4.f});
    Step(engine, 3);
    car.transform().setPosition({12, 1.3f, 8});

    Random random(7);
    auto same = [&](const std::vector<RaySegment>& rays, CollisionMask sees) {
        std::vector<std::optional<RaycastHit>> together;
        world.raycastsIgnoring(truckBody, rays, sees, together);
        ASSERT_EQ(together.size(), rays.size());
        for (size_t i = 0; i < rays.size(); ++i) {
            const RaySegment& r = rays[i];
            const auto alone =
                world.raycastIgnoring(truckBody, r.origin, r.direction, r.maxDistance, sees);
            ASSERT_EQ(alone.has_value(), together[i].has_value()) << "ray " << i;
            if (!alone) continue;
            EXPECT_EQ(alone->collider.get(), together[i]->collider.get()) << "ray " << i;
            EXPECT_EQ(alone->distance, together[i]->distance) << "ray " << i;
            EXPECT_EQ(alone->normal, together[i]->normal) << "ray " << i;
            EXPECT_EQ(alone->point, together[i]->point) << "ray " << i;
        }
    };
    int hit = 0;
    for (int round = 0; round < 40; ++round) {
        // A footprint's wheels, down the body's tilted up, and a few rays far off.
        const Vec3 centre(random.range(0.f, 22.f), 1.6f, random.range(0.f, 15.f));
        const Vec3 down =
            glm::normalize(Vec3(random.range(-0.3f, 0.3f), -1.f, random.range(-0.3f, 0.3f)));
        std::vector<RaySegment> rays;
        for (float x : {-1.1f, 1.1f})
            for (float z : {-2.5f, 0.f, 2.5f})
                rays.push_back({centre + Vec3(x, 0.f, z), down, random.range(0.5f, 2.5f)});
        if (round % 4 == 0) rays.push_back({centre + Vec3(200.f, 0.f, 0.f), down, 2.f});
        if (round % 5 == 0) rays.push_back({centre, Vec3(1.f, 0.f, 0.f), 30.f});
        same(rays, round % 3 == 0 ? CollisionGroup::All : CollisionGroup::AllButMarkers);
        std::vector<std::optional<RaycastHit>> hits;
        world.raycastsIgnoring(truckBody, rays, CollisionGroup::AllButMarkers, hits);
        for (const auto& h : hits)
            if (h) ++hit;
    }
    EXPECT_GT(hit, 100) << "the rays meet the slabs and ramps";

    LogCapture log;
    std::vector<std::optional<RaycastHit>> hits;
    const std::vector<RaySegment> withABadOne{{{3, 1.6f, 3}, {0, -1, 0}, 2.f},
                                              {{3, 1.6f, 3}, {0, 0, 0}, 2.f},
                                              {{5, 1.6f, 3}, {0, -1, 0}, 2.f}};
    world.raycastsIgnoring(truckBody, withABadOne, CollisionGroup::AllButMarkers, hits);
    EXPECT_EQ(log.count("Ray cast ignored"), 1);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_TRUE(hits[0] && hits[2]);
    EXPECT_FALSE(hits[1]);
}

}  // namespace

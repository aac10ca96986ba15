// A job from offer to payment in the running game: the offers at a point, the
// trailer, the points shown, the arrow, the remaining distance, the panel,
// delivery, cancellation, and what a new or continued game brings back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/jobs/CargoSigns.h"
#include "game/jobs/InfoPanel.h"
#include "game/jobs/JobTexts.h"
#include "game/jobs/MissionPoint.h"
#include "game/jobs/RoadRoute.h"
#include "game/jobs/TargetArrow.h"
#include "game/jobs/TrailerMaster.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/Mission.h"
#include "game/save/StoredRecords.h"
#include "game/truck/Teleport.h"
#include "game/widgets/Popup.h"
#include "game/world/TilesMaster.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

// Starts each test in a running drive. The helpers find objects by their scene path and move the
// truck by teleport, so a test reads as a list of places and clicks, and the frames stepped in
// between let the game react.
struct MissionFlowTest : testing::DriveFixture {
    void SetUp() override {
        DriveFixture::SetUp();
        driven();
        startDrive();
    }
    // A new game in another city.
    void newGameIn(DataContainer::Location location) {
        // Both must be set before the start, which reads them: with loadGame on it would bring
        // back the saved drive instead of starting in this city.
        dc().location = location;
        dc().loadGame = false;
        startDrive();
    }

    // Throws when nothing has this path, so a mistyped or renamed object ends the test with its
    // path in the message.
    hw::GameObject& object(const std::string& path) {
        hw::GameObject* o = engine->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Puts the truck at `path` and lets the world answer its entry. Mission points
    // are reached at their labels and cities at their spawn points, above the
    // ground, where the truck lands on its wheels.
    void go(const std::string& path, int frames = 10) {
        // Teleport reports a failure as an error entry in its answer. The frames after it let the
        // game notice the new place; 0 leaves the stepping to the caller.
        ASSERT_FALSE(Teleport(*engine, path).contains("error")) << path;
        engine->stepFrames(frames);
    }
    // False when the button refuses the click, as the panel does while it is disabled, so tests
    // can assert on it.
    bool click(const std::string& path) { return object(path).getComponent<hw::Button>()->Click(); }
    // Also false when a parent is hidden, so it tells whether the object is really on view and not
    // just switched on itself.
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) {
        return object(path).getComponent<hw::Text>()->text;
    }

    TilesMaster& tm() { return *TilesMaster::instance; }
    Road& road(int i) { return tm().roads[static_cast<size_t>(i)]; }
    std::string tileName(int roadIndex, int i) {
        return road(roadIndex).tiles[static_cast<size_t>(i)]->gameObject().name();
    }
    int tiles(int roadIndex) { return static_cast<int>(road(roadIndex).tiles.size()); }
    // Only for use while a job runs, since the result of runningJob is dereferenced. Tests read
    // dc().missions by slot once the job has ended.
    Mission& job() { return *mm().runningJob(); }
    // Takes the job of `slot` on the offer screen at the city's first mission point.
    void takeJob(const std::string& city, int slot = 0) {
        // Entering the point opens the offer screen, and only then can its Take button be clicked.
        go(city + "/Props/MissionPoint0/GetJobText", 5);
        ASSERT_TRUE(click("HUD/SelectMissionScreen/Job" + std::to_string(slot) + "/Take"));
        ASSERT_TRUE(mm().inMission);
    }
    // Drives the job's road LYON-GENEVA (road 0) from one end to the other.
    void driveRoad0(bool forward) {
        // Tile 0 lies at LYON and the last one at GENEVA. Backwards, the index runs down from
        // tiles(0) - 1, so the truck still passes from each tile to its neighbour.
        for (int k = 0; k < tiles(0); ++k)
            go(tileName(0, forward ? k : tiles(0) - 1 - k) + "/Lanes/Fwd5");
    }
    // Looks beneath the player's truck for trailers on view, so an empty list means that it pulls
    // none.
    std::vector<TrailerMaster*> shownTrailers() {
        std::vector<TrailerMaster*> out;
        gm().playerCar->getComponentsInChildren<TrailerMaster>(out);
        return out;
    }
    hw::GameObject* arrowTarget() { return mm().targetArrow->target.get(); }
    bool arrowShown() { return mm().targetArrow->gameObject().activeSelf(); }
    hw::Vec3 truckAt() { return gm().playerCar->transform().position(); }
    static hw::Vec3 at(const hw::Handle<Connector>& c) { return c->transform().position(); }
    // The sum of the tile lengths in world units. DistanceCounter answers in thousands of them, so
    // the expected values are divided by 1000 before they are compared.
    static float length(const Road& r) {
        float sum = 0.f;
        for (auto& t : r.tiles)
            sum += RoadRoute::TileLength(*t);
        return sum;
    }
    // Copies the offers as JSON, so that a list taken earlier can be compared field by field after
    // the record has changed.
    std::vector<hw::Json> offers() {
        std::vector<hw::Json> out;
        for (const Mission& m : dc().missions)
            out.push_back(Mission::Exposed().toJson(&m));
        return out;
    }
};

TEST_F(MissionFlowTest, TheSamePointShowsTheSameOffersAndAnotherPointNewOnes) {
    go("LYON/Props/MissionPoint0/GetJobText", 5);
    EXPECT_EQ(timeScale(), 0.f) << "the offer screen stops the clock";
    EXPECT_TRUE(shown("HUD/SelectMissionScreen"));
    EXPECT_EQ(mm().currentMission.get(),
              object("LYON/Props/MissionPoint0").getComponent<MissionPoint>());
    // Slot 1 is checked against the record at the same index, so texts shown in the wrong slot
    // would fail.
    EXPECT_EQ(text("HUD/SelectMissionScreen/Job1/City"),
              JobTexts::CityName(dc().missions[1].finishCity()));
    EXPECT_EQ(text("HUD/SelectMissionScreen/Job1/Reward"), std::to_string(dc().missions[1].reward));
    EXPECT_EQ(text("HUD/SelectMissionScreen/Job1/Cargo"), dc().missions[1].cargoType);
    EXPECT_EQ(text("HUD/SelectMissionScreen/Job1/Distance"),
              JobTexts::Distance(dc().missions[1].distance));
    const auto first = offers();

    ASSERT_TRUE(click("HUD/SelectMissionScreen/Close"));
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_FALSE(shown("HUD/SelectMissionScreen"));
    // The truck has to leave the point before entering it again can open the screen a second time.
    go("LYON/SpawnPoint", 5);
    go("LYON/Props/MissionPoint0/GetJobText", 5);
    EXPECT_TRUE(shown("HUD/SelectMissionScreen"));
    EXPECT_EQ(offers(), first);

    ASSERT_TRUE(click("HUD/SelectMissionScreen/Close"));
    go("LYON/Props/MissionPoint1/GetJobText", 5);
    EXPECT_NE(offers(), first);
    for (const Mission& m : dc().missions)
        EXPECT_EQ(m._startPoint, 1);
}

TEST_F(MissionFlowTest, ATakenJobBringsItsTrailerHidesThePointsAndAimsTheArrowOutOfTheCity) {
    // Checked before the job, so that the arrow shown later is known to come from taking it.
    EXPECT_FALSE(arrowShown());
    takeJob("LYON", 0);
    EXPECT_EQ(timeScale(), 1.f) << "taking the job resumes the drive";
    EXPECT_FALSE(shown("HUD/SelectMissionScreen"));
    EXPECT_EQ(dc().currentMission, 0);
    EXPECT_TRUE(job().active);
    const auto trailers = shownTrailers();
    // Exactly one trailer, and the next check needs it to be the one for this cargo.
    ASSERT_EQ(trailers.size(), 1u);
    EXPECT_TRUE(trailers.front()->Carries(job().cargoType));
    EXPECT_EQ(trailers.front()->gameObject().getComponent<CargoSigns>()->shown(), job().cargoType)
        << "the trailer names its cargo";
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(shown("LYON/Props/MissionPoint" + std::to_string(i))) << i;
    // Road 0 starts at LYON and ends at GENEVA, so a job out of LYON runs along it forwards and
    // inverse stays false.
    EXPECT_EQ(mm().missionRoad, &road(0));
    EXPECT_FALSE(mm().inverse);
    EXPECT_TRUE(arrowShown());
    // The Rear connector of tile 0 is where the road meets LYON.
    EXPECT_EQ(arrowTarget(), &object(tileName(0, 0) + "/Rear")) << "the exit toward GENEVA";
    engine->stepFrames(1);
    // The height is dropped before comparing because the arrow keeps a level heading. A dot
    // product above 0.999 allows about 2.6 degrees between the two directions.
    const hw::Vec3 to =
        arrowTarget()->transform().position() - mm().targetArrow->transform().position();
    EXPECT_GT(glm::dot(mm().targetArrow->transform().forward(),
                       glm::normalize(hw::Vec3(to.x, 0.f, to.z))),
              0.999f);
    EXPECT_EQ(text("HUD/DestinationPanel/City"), "GENEVA");
    EXPECT_EQ(text("HUD/DestinationPanel/Distance"), JobTexts::Distance(mm().DistanceCounter()));
}

// A job taken in a city to another hides the city's points; a later job that delivers
// to one of them finds it standing again when the city shows it, or it could never be paid.
TEST_F(MissionFlowTest, ADeliveryPointThatAnEarlierJobHidStandsAgainForItsJob) {
    takeJob("LYON", 0);
    ASSERT_FALSE(shown("LYON/Props/MissionPoint2")) << "hidden by the job out of LYON";
    // Turns the running job into one that ends at point 2 of LYON, a point that is hidden at this
    // moment, and has the city look at its points again.
    job()._finishCity = static_cast<int>(DataContainer::Location::LYON);
    job()._finishPoint = 2;
    tm().citiesPool[0]->CheckMissionPoints();
    EXPECT_TRUE(shown("LYON/Props/MissionPoint2"));
    // The label offers jobs, so it stays hidden while the point serves only as the place of
    // delivery.
    EXPECT_FALSE(shown("LYON/Props/MissionPoint2/GetJobText"));
    for (int i : {0, 1, 3})
        EXPECT_FALSE(shown("LYON/Props/MissionPoint" + std::to_string(i))) << i;
}

TEST_F(MissionFlowTest, TheMapRingsTheRunningJobsDestination) {
    // The ring and the city marks have the same parent, so equal anchored positions mean that the
    // ring lies on the city.
    auto ringAt = [&](const std::string& city) {
        return object("HUD/MapScreen/Area/Destination")
                   .getComponent<hw::RectTransform>()
                   ->anchoredPosition == object("HUD/MapScreen/Area/" + city)
                                             .getComponent<hw::RectTransform>()
                                             ->anchoredPosition;
    };
    auto ringShown = [&] { return shown("HUD/MapScreen/Area/Destination"); };
    ASSERT_TRUE(click("HUD/MapButton"));
    // The ring is read after a frame with the map open, when it has been brought up to date.
    engine->stepFrames(1);
    EXPECT_FALSE(ringShown()) << "no job, no ring";
    ASSERT_TRUE(click("HUD/MapScreen/Close"));
    engine->stepFrames(1);

    // The destination is read from the job itself, so the check does not depend on which city slot
    // 1 leads to.
    takeJob("LYON", 1);
    const std::string destination = JobTexts::CityName(job().finishCity());
    ASSERT_TRUE(click("HUD/MapButton"));
    engine->stepFrames(1);
    EXPECT_TRUE(ringShown());
    EXPECT_TRUE(ringAt(destination)) << destination;
    ASSERT_TRUE(click("HUD/MapScreen/Close"));
    engine->stepFrames(1);

    mm().CancelMission();
    ASSERT_TRUE(click("HUD/MapButton"));
    engine->stepFrames(1);
    EXPECT_FALSE(ringShown()) << "the job is gone";
}

// A road entered at its end comes out a few tiles a frame: meanwhile the arrow
// aims along the tiles already out, never at one still parked out of the way.
TEST_F(MissionFlowTest, TheArrowFollowsTheRoadAsItComesOut) {
    takeJob("LYON", 0);
    // No frames are stepped here, so that the loop sees the very first frame after the truck
    // enters the road.
    go(tileName(0, 0) + "/Lanes/Fwd5", 0);
    int shownBefore = 0;
    for (int frame = 0; frame < 12; ++frame) {
        engine->stepFrames(1);
        // The arrow aims at a connector, whose parent is the tile it belongs to.
        const Tile* tile = arrowTarget()->transform().parent()->gameObject().getComponent<Tile>();
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->active) << "frame " << frame;
        // The tile's index along road 0. While tiles come out it may stay the same or grow, as in
        // 3, 3, 6, and a drop would mean that the arrow turned back.
        const int at = static_cast<int>(
            std::find(road(0).tiles.begin(), road(0).tiles.end(), tile) - road(0).tiles.begin());
        EXPECT_GE(at, shownBefore) << "the aim only moves on along the road";
        shownBefore = at;
    }
    // Once the road is out, the aim rests on the Front of the last tile, the end at GENEVA.
    EXPECT_EQ(arrowTarget(), &object(tileName(0, tiles(0) - 1) + "/Front"));
}

// Both ways along LYON-GENEVA: each tile counts only the tiles still ahead, and
// in the destination the distance is the straight line to the delivery point.
TEST_F(MissionFlowTest, TheRemainingDistanceFallsTileByTileEitherWay) {
    struct Case {
        DataContainer::Location from;
        const char* city;
        const char* destination;
        // True when the job runs from the road's finish city to its start city, against the order
        // of the tiles.
        bool inverse;
    };
    for (Case c : {Case{DataContainer::Location::LYON, "LYON", "GENEVA", false},
                   Case{DataContainer::Location::GENEVA, "GENEVA", "LYON", true}}) {
        SCOPED_TRACE(c.city);
        newGameIn(c.from);
        takeJob(c.city, 0);
        ASSERT_EQ(mm().missionRoad, &road(0));
        ASSERT_EQ(mm().inverse, c.inverse);
        float last = mm().DistanceCounter();
        // Still at the pick-up point, the distance left must agree with the one the offer quoted.
        EXPECT_NEAR(last, job().distance, 0.01f);
        // Forwards the road ends at the Front of its last tile, and against the tile order at the
        // Rear of tile 0.
        const hw::GameObject& end =
            object(c.inverse ? tileName(0, 0) + "/Rear" : tileName(0, tiles(0) - 1) + "/Front");
        for (int k = 0; k < tiles(0); ++k) {
            const int tile = c.inverse ? tiles(0) - 1 - k : k;
            go(tileName(0, tile) + "/Lanes/Fwd5");
            const float remaining = mm().DistanceCounter();
            // Strictly less on each tile, so a count that included a tile already passed would
            // fail.
            EXPECT_LT(remaining, last) << "tile " << tile;
            EXPECT_EQ(arrowTarget(), &end) << "the road's end at the destination";
            last = remaining;
        }
        go(std::string(c.destination) + "/SpawnPoint", 5);
        const MissionPoint& delivery = *job().finishPoint();
        EXPECT_EQ(arrowTarget(), &delivery.gameObject());
        // In the city no road is left to count: it is the straight line from the truck to the
        // point, in thousands of units.
        EXPECT_NEAR(mm().DistanceCounter(),
                    glm::distance(truckAt(), delivery.transform().position()) / 1000.f, 1e-5f);
        EXPECT_LT(mm().DistanceCounter(), last);
    }
}

// A job to GENEVA driven the wrong way, out of LYON toward DIJON: the distance is
// the way back by road, whatever places the hidden pieces are parked at.
TEST_F(MissionFlowTest, OffTheJobsRoadTheDistanceIsTheWayBackByRoad) {
    takeJob("LYON", 0);
    ASSERT_EQ(job().finishCity()->location, DataContainer::Location::GENEVA);
    const Road& toDijon = road(1);
    ASSERT_EQ(toDijon.finishCity()->location, DataContainer::Location::DIJON);
    // Starts at 0 so that the first tile passes, and from then on the distance has to grow with
    // each sample.
    float last = 0.f;
    for (int k = 0; k < tiles(1); k += 4) {
        go(tileName(1, k) + "/Lanes/Fwd5");
        const float remaining = mm().DistanceCounter();
        EXPECT_GT(remaining, last) << "further from LYON on tile " << k;
        // The truck drives forwards along this road, yet the aim is the Rear of tile 0, behind it,
        // because the way to GENEVA leads back through LYON.
        EXPECT_EQ(arrowTarget(), &object(tileName(1, 0) + "/Rear")) << "back toward LYON";
        last = remaining;
    }
    // In steps of four along the road's 20 tiles the loop ends on tile 16, so the last tile is
    // visited by itself before the truck enters DIJON.
    go(tileName(1, tiles(1) - 1) + "/Lanes/Fwd5");
    go("DIJON/SpawnPoint", 5);
    ASSERT_EQ(tm().activeCity.get(), toDijon.finishCity());

    // The ways from DIJON: back through LYON, through GRENOBLE and LYON, or through BERN.
    const Road& lyonGeneva = road(0);
    const Road& genevaBern = road(3);
    const Road& dijonBern = road(4);
    const Road& lyonGrenoble = road(2);
    const Road& dijonGrenoble = road(13);
    const hw::Vec3 drop = job().finishPoint()->transform().position();
    // Each way is the truck to its exit, then whole roads by tile length, the straight line across
    // each city between two of its connectors, and the last connector to the delivery point. Both
    // ends of a crossing belong to one city, so its length does not depend on where that city is
    // parked.
    const float viaLyon = glm::distance(truckAt(), at(toDijon.finishCityCon)) + length(toDijon) +
                          glm::distance(at(toDijon.startCityCon), at(lyonGeneva.startCityCon)) +
                          length(lyonGeneva) + glm::distance(at(lyonGeneva.finishCityCon), drop);
    const float viaBern = glm::distance(truckAt(), at(dijonBern.startCityCon)) + length(dijonBern) +
                          glm::distance(at(dijonBern.finishCityCon), at(genevaBern.finishCityCon)) +
                          length(genevaBern) + glm::distance(at(genevaBern.startCityCon), drop);
    const float viaGrenoble =
        glm::distance(truckAt(), at(dijonGrenoble.startCityCon)) + length(dijonGrenoble) +
        glm::distance(at(dijonGrenoble.finishCityCon), at(lyonGrenoble.finishCityCon)) +
        length(lyonGrenoble) +
        glm::distance(at(lyonGrenoble.startCityCon), at(lyonGeneva.startCityCon)) +
        length(lyonGeneva) + glm::distance(at(lyonGeneva.finishCityCon), drop);
    // The expected way is worked out here and not fixed, so the test follows the shortest of the
    // three if road lengths change.
    const float best = std::min({viaLyon, viaBern, viaGrenoble});
    const float remaining = mm().DistanceCounter();
    EXPECT_NEAR(remaining, best / 1000.f, 1e-4f);
    // Kept for the second comparison, after the hidden pieces have been moved.
    const hw::GameObject* exit = arrowTarget();
    // The exit is the shown end tile of the road the way leaves by.
    EXPECT_EQ(exit, best == viaLyon   ? &toDijon.tiles.back()->frontCon->gameObject()
                    : best == viaBern ? &dijonBern.tiles.front()->rearCon->gameObject()
                                      : &dijonGrenoble.tiles.front()->rearCon->gameObject());

    // Moves each city and tile that is not in use to a far place. A distance that used their
    // positions in the world would change with them.
    for (auto& c : tm().citiesPool)
        if (!c->active) c->transform().setPosition({4000.f, 0.f, -6000.f});
    for (auto& t : tm().tilesPool)
        if (!t->active) t->transform().setPosition({-7000.f, 0.f, 2500.f});
    EXPECT_NEAR(mm().DistanceCounter(), remaining, 1e-5f) << "hidden pieces play no part";
    // Called directly so that the aim is worked out again with the pieces moved; otherwise the
    // comparison would only see the earlier target.
    mm().UpdateArrowRotation();
    EXPECT_EQ(arrowTarget(), exit);
}

// LYON to DIJON: the direct road is 20 tiles, the way through GRENOBLE 17, and from
// LYON's spawn point the shorter. The arrow and the panel show that one way, in LYON,
// along the road to GRENOBLE and out of GRENOBLE.
TEST_F(MissionFlowTest, TheArrowAndThePanelShowTheOneShortestWay) {
    takeJob("LYON", 1);
    ASSERT_EQ(job().finishCity()->location, DataContainer::Location::DIJON);
    // The distance starts at the truck, so the way is compared from this fixed place and not from
    // the pick-up point.
    go("LYON/SpawnPoint", 5);
    const Road& direct = road(1);
    const Road& lyonGrenoble = road(2);
    const Road& dijonGrenoble = road(13);
    const hw::Vec3 drop = job().finishPoint()->transform().position();
    // From the far end of LYON-GRENOBLE on: across GRENOBLE, along DIJON-GRENOBLE to DIJON.
    const float fromGrenoble =
        glm::distance(at(lyonGrenoble.finishCityCon), at(dijonGrenoble.finishCityCon)) +
        length(dijonGrenoble) + glm::distance(at(dijonGrenoble.startCityCon), drop);
    const float viaDirect = glm::distance(truckAt(), at(direct.startCityCon)) + length(direct) +
                            glm::distance(at(direct.finishCityCon), drop);
    const float viaGrenoble = glm::distance(truckAt(), at(lyonGrenoble.startCityCon)) +
                              length(lyonGrenoble) + fromGrenoble;
    // The rest of the test rests on the detour being shorter, so it stops here if the world's
    // roads no longer make it so.
    ASSERT_LT(viaGrenoble, viaDirect);
    engine->stepFrames(1);
    EXPECT_EQ(arrowTarget(), &object(tileName(2, 0) + "/Rear")) << "LYON's south exit";
    EXPECT_NEAR(mm().DistanceCounter(), viaGrenoble / 1000.f, 1e-4f);
    EXPECT_EQ(text("HUD/DestinationPanel/Distance"), JobTexts::Distance(viaGrenoble / 1000.f));

    float last = viaGrenoble / 1000.f;
    for (int k = 0; k < tiles(2); ++k) {
        go(tileName(2, k) + "/Lanes/Fwd5");
        const Tile& tile = *road(2).tiles[static_cast<size_t>(k)];
        // The rest of the current tile in a straight line from the truck, then the full length of
        // each later tile. On tile 2 of 5 that adds tiles 3 and 4.
        float ahead = glm::distance(truckAt(), at(tile.frontCon));
        for (int after = k + 1; after < tiles(2); ++after)
            ahead += RoadRoute::TileLength(*road(2).tiles[static_cast<size_t>(after)]);
        EXPECT_NEAR(mm().DistanceCounter(), (ahead + fromGrenoble) / 1000.f, 1e-4f) << "tile " << k;
        EXPECT_LT(mm().DistanceCounter(), last) << "tile " << k;
        // The aim is the far end of this road, not DIJON itself: the arrow leads along one road at
        // a time.
        EXPECT_EQ(arrowTarget(), &object(tileName(2, tiles(2) - 1) + "/Front"))
            << "the road's end at GRENOBLE, on tile " << k;
        last = mm().DistanceCounter();
    }
    go("GRENOBLE/SpawnPoint", 5);
    // Road 13 has GRENOBLE as its finish city, so the truck joins it at the Front of its last tile
    // and follows it backwards.
    EXPECT_EQ(arrowTarget(), &object(tileName(13, tiles(13) - 1) + "/Front"))
        << "GRENOBLE's exit toward DIJON";
    EXPECT_LT(mm().DistanceCounter(), last);
    EXPECT_EQ(text("HUD/DestinationPanel/Distance"), JobTexts::Distance(mm().DistanceCounter()));
}

// The camera looks at the arrow from behind the truck and about its height: the arrow
// leans its face toward the camera, the end away from the camera raised, so that one
// pointing back at the truck reads as back and one pointing ahead as ahead.
TEST_F(MissionFlowTest, TheArrowReadsTheWayItPointsFromTheCamera) {
    // Takes two points along the shape's own length, z 2.9 at the tip and -2.4 at the tail, and
    // asks that the one further from the camera stands more than 0.5 higher. When the arrow points
    // at the camera, the tail is the one that must be raised.
    auto farEndRaised = [&] {
        const hw::Transform& shape = object("TargetArrow/Shape").transform();
        const hw::Vec3 camera = engine->findWithTag("MainCamera")->transform().position();
        const hw::Vec3 tip = shape.transformPoint({0.f, 0.f, 2.9f});
        const hw::Vec3 tail = shape.transformPoint({0.f, 0.f, -2.4f});
        const bool tipFar = glm::distance(tip, camera) > glm::distance(tail, camera);
        return tipFar ? tip.y > tail.y + 0.5f : tail.y > tip.y + 0.5f;
    };
    // A dot product above 0 means that the heading lies within 90 degrees of the direction to the
    // camera.
    auto pointsAtCamera = [&] {
        const hw::Vec3 camera = engine->findWithTag("MainCamera")->transform().position();
        const hw::Transform& arrow = mm().targetArrow->transform();
        return glm::dot(arrow.forward(), camera - arrow.position()) > 0.f;
    };
    takeJob("LYON", 1);
    go("LYON/SpawnPoint", 20);
    ASSERT_EQ(arrowTarget(), &object(tileName(2, 0) + "/Rear")) << "the south exit";
    ASSERT_TRUE(pointsAtCamera()) << "the truck stands facing north";
    EXPECT_TRUE(farEndRaised()) << "pointing back";
    go(tileName(2, 0) + "/Lanes/Fwd5", 20);
    ASSERT_FALSE(pointsAtCamera());
    EXPECT_TRUE(farEndRaised()) << "pointing ahead";
    // The lean belongs to the Shape child. The arrow object keeps a pitch of 0, so its forward
    // direction stays level.
    EXPECT_EQ(mm().targetArrow->transform().eulerAngles().x, 0.f) << "the arrow keeps a heading";
}

TEST_F(MissionFlowTest, DuringAJobOnlyTheDeliveryPointShowsWithoutItsLabel) {
    // One flag for each of the four points, so a whole city is compared at once and a wrong point
    // shows by its place in the list.
    auto pointsShown = [&](const char* city) {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(shown(std::string(city) + "/Props/MissionPoint" + std::to_string(i)));
        return out;
    };
    auto labelShown = [&](const char* city, int i) {
        return shown(std::string(city) + "/Props/MissionPoint" + std::to_string(i) + "/GetJobText");
    };
    // The state before any job: the points and their labels all stand, which is what the cancel at
    // the end has to bring back.
    EXPECT_EQ(pointsShown("LYON"), std::vector<bool>(4, true));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(labelShown("LYON", i));
    takeJob("LYON", 0);
    EXPECT_EQ(pointsShown("LYON"), std::vector<bool>(4, false));
    driveRoad0(true);
    go("GENEVA/SpawnPoint", 5);
    const int delivery = job()._finishPoint;
    // Only the entry of the job's own finish point is true; with point 2 the list is false, false,
    // true, false.
    std::vector<bool> expected(4, false);
    expected[static_cast<size_t>(delivery)] = true;
    EXPECT_EQ(pointsShown("GENEVA"), expected);
    EXPECT_FALSE(labelShown("GENEVA", delivery));

    // Cancelled in GENEVA, so the points that return are those of the city the truck is in, not of
    // the one where the job began.
    mm().CancelMission();
    EXPECT_EQ(pointsShown("GENEVA"), std::vector<bool>(4, true));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(labelShown("GENEVA", i));
}

TEST_F(MissionFlowTest, DeliveringPaysTheRewardAndThePointComesBackFiveSecondsLater) {
    go("LYON/Props/MissionPoint0/GetJobText", 5);
    // Set before the job is taken, so that the payment is a known sum: 1000 + 900 gives the 1900
    // checked below.
    dc().missions[0].reward = 900;
    ASSERT_TRUE(click("HUD/SelectMissionScreen/Job0/Take"));
    driveRoad0(true);
    go("GENEVA/SpawnPoint", 5);
    const std::string delivery = "GENEVA/Props/MissionPoint" + std::to_string(job()._finishPoint);
    // Set after the drive, so that whatever the way here did to the cash cannot change the sum.
    dc().userCash = 1000;
    go(delivery + "/GetJobText", 3);
    EXPECT_FALSE(mm().inMission);
    // Read by slot, since no job is running any more.
    EXPECT_FALSE(dc().missions[0].active);
    EXPECT_EQ(dc().userCash, 1900);
    EXPECT_TRUE(gm().popUp->gameObject().activeSelf());
    EXPECT_EQ(gm().popUp->message->text, "CARGO DELIVERED!");
    EXPECT_EQ(gm().popUp->money->text, "$ 900");
    EXPECT_TRUE(shownTrailers().empty());
    EXPECT_EQ(text("HUD/DestinationPanel/City"), "NO MISSION");
    EXPECT_FALSE(arrowShown()) << "no job, no arrow";
    EXPECT_FALSE(shown(delivery));
    // With the 3 frames already stepped this makes 283, just short of the 300 of five seconds; the
    // 30 after it go past them.
    engine->stepFrames(60 * 5 - 20);
    EXPECT_FALSE(shown(delivery));
    engine->stepFrames(30);
    EXPECT_TRUE(shown(delivery));
    EXPECT_TRUE(shown(delivery + "/GetJobText"));
    EXPECT_EQ(dc().userCash, 1900) << "paid once";
    EXPECT_FALSE(arrowShown());

    // The point came back around the truck: it asks once the truck has left it.
    engine->stepFrames(60);
    // A second later the truck is still inside the point that came back, and no screen may open or
    // stop the clock.
    EXPECT_FALSE(shown("HUD/SelectMissionScreen"));
    EXPECT_EQ(timeScale(), 1.f);
    // Leaving for the spawn point and coming back is what makes the point ask again.
    go("GENEVA/SpawnPoint", 5);
    go(delivery + "/GetJobText", 5);
    EXPECT_TRUE(shown("HUD/SelectMissionScreen"));
    for (const Mission& m : dc().missions)
        EXPECT_EQ(m.startPoint(), object(delivery).getComponent<MissionPoint>())
            << "new offers at the delivery point";
}

// A tenth of the reward, halves to the even neighbour, announced by the dialog.
TEST_F(MissionFlowTest, CancellingTakesATenthOfTheRewardAsTheDialogSays) {
    struct Case {
        int reward, penalty, cash;
    };
    // A tenth of 235 is 23.5, which goes to the even 24; a tenth of 225 is 22.5, which goes to the
    // even 22. The third case has only 10 in cash, so the penalty leaves -14 and loses the game.
    for (Case c : {Case{235, 24, 1000}, Case{225, 22, 1000}, Case{235, 24, 10}}) {
        SCOPED_TRACE(c.reward);
        newGameIn(DataContainer::Location::LYON);
        takeJob("LYON", 0);
        engine->stepFrames(1);
        // Changed before the screen is opened, so the row, the dialog and the deduction all have
        // to work from this reward.
        job().reward = c.reward;
        dc().userCash = c.cash;
        EXPECT_FALSE(shown("HUD/CurrentMissionScreen"));
        ASSERT_TRUE(click("HUD/DestinationPanel"));
        EXPECT_TRUE(shown("HUD/CurrentMissionScreen"));
        EXPECT_EQ(timeScale(), 0.f);
        EXPECT_EQ(text("HUD/CurrentMissionScreen/Row3/Value"), std::to_string(c.reward));
        ASSERT_TRUE(click("HUD/CurrentMissionScreen/Cancel"));
        EXPECT_EQ(text("HUD/CurrentMissionScreen/CancelDialog/Box/Penalty"),
                  "IF YOU CANCEL YOUR JOB, PENALTY OF $ " + std::to_string(c.penalty) +
                      " WILL BE APPLIED.");
        ASSERT_TRUE(click("HUD/CurrentMissionScreen/CancelDialog/Box/Yes"));
        EXPECT_EQ(dc().userCash, c.cash - c.penalty);
        EXPECT_FALSE(mm().inMission);
        EXPECT_FALSE(dc().missions[0].active);
        EXPECT_TRUE(shownTrailers().empty());
        EXPECT_FALSE(shown("HUD/CurrentMissionScreen"));
        EXPECT_EQ(timeScale(), 1.f);
        EXPECT_TRUE(shown("LYON/Props/MissionPoint1")) << "the city's points are back";
        // The cash falls below zero in the click, but the game is lost in the frame after it.
        engine->stepFrames(1);
        // True only for the third case, where 10 is less than 24.
        EXPECT_EQ(gm().state == GameMaster::GameState::LOSE, c.cash < c.penalty);
    }
}

TEST_F(MissionFlowTest, WithoutAJobThePanelSaysNoMissionAndNoArrowShows) {
    auto& panel = *object("HUD/DestinationPanel").getComponent<hw::Button>();
    EXPECT_EQ(text("HUD/DestinationPanel/City"), "NO MISSION");
    EXPECT_EQ(text("HUD/DestinationPanel/Distance"), "");
    EXPECT_FALSE(panel.enabled());
    // A disabled button refuses the click, so the job screen cannot open without a job.
    EXPECT_FALSE(panel.Click());
    EXPECT_FALSE(arrowShown());

    takeJob("LYON", 0);
    engine->stepFrames(1);
    EXPECT_TRUE(panel.enabled());
    mm().CancelMission();
    // Checked before any frame has run: the arrow goes with the cancel itself, while the panel's
    // text is read only after the next frame.
    EXPECT_FALSE(arrowShown()) << "no job, no arrow";
    engine->stepFrames(1);
    EXPECT_EQ(text("HUD/DestinationPanel/City"), "NO MISSION");
    EXPECT_FALSE(panel.enabled());
    EXPECT_FALSE(arrowShown());
    // Entering the road of the cancelled job makes the world react to the truck, and that must not
    // bring the arrow back.
    go(tileName(0, 0) + "/Lanes/Fwd5");
    EXPECT_FALSE(arrowShown());
}

// Cancelling on the pick-up point brings the city's points back around the truck: the
// point asks again, with the same offers, only once the truck has left it.
TEST_F(MissionFlowTest, AfterACancelThePointAsksAgainOnlyOnceTheTruckHasLeftIt) {
    takeJob("LYON", 0);
    // Taken while the job runs, so its slot is marked active. The flag is cleared in the copy, as
    // that is the one difference the cancel should make to the offers.
    auto offered = offers();
    offered[0]["active"] = false;
    engine->stepFrames(1);
    ASSERT_TRUE(click("HUD/DestinationPanel"));
    ASSERT_TRUE(click("HUD/CurrentMissionScreen/Cancel"));
    ASSERT_TRUE(click("HUD/CurrentMissionScreen/CancelDialog/Box/Yes"));
    // Half a second on the returned point, long enough for it to react to the truck if it were
    // going to.
    engine->stepFrames(30);
    EXPECT_FALSE(mm().inMission);
    EXPECT_TRUE(shown("LYON/Props/MissionPoint0"));
    EXPECT_FALSE(shown("HUD/SelectMissionScreen")) << "the truck still stands on the point";
    EXPECT_EQ(timeScale(), 1.f);

    go("LYON/SpawnPoint", 5);
    EXPECT_FALSE(shown("HUD/SelectMissionScreen"));
    // The truck has been at the spawn point, so this is a new entry and the screen opens.
    go("LYON/Props/MissionPoint0/GetJobText", 5);
    EXPECT_TRUE(shown("HUD/SelectMissionScreen")) << "driven into again, it asks";
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_EQ(offers(), offered);
}

// A slot still marked active from an earlier drive that was never saved is no
// running job in a new game: no trailer, no arrow, no cargo cash on a crash.
TEST_F(MissionFlowTest, ANewGameAfterADriveLeftWithAJobStartsWithout) {
    takeJob("LYON", 1);
    gm().MenuClick();
    engine->stepFrames(2);
    ASSERT_TRUE(dc().missions[1].active) << "the record keeps the slot as it was";
    ASSERT_TRUE(dc().loadGame) << "leaving for the menu keeps the drive";
    // Starts the program again, so what the new game sees comes from the stored record and not
    // from objects left in memory.
    startProgram();
    engine->loadSceneNow("Menu");
    newGameIn(DataContainer::Location::LYON);
    EXPECT_FALSE(dc().loadGame);
    EXPECT_FALSE(mm().inMission);
    // The slot was active in the record a moment ago, so the new game must have cleared or
    // replaced it.
    for (const Mission& m : dc().missions)
        EXPECT_FALSE(m.active);
    EXPECT_TRUE(shownTrailers().empty());
    EXPECT_FALSE(arrowShown());
    dc().userCash = 1000;
    // The cash is set just before the crash, so any change comes from the crash alone, and without
    // a job there is no cargo to pay for.
    tc().Crash(5.f);
    EXPECT_EQ(dc().userCash, 1000);
}

TEST_F(MissionFlowTest, AContinuedJobRunsAgainAndOneNamingNoPlaceOfTheWorldIsDropped) {
    takeJob("LYON", 2);
    // The whole job as JSON, so the continued one is compared in all its exposed fields and not
    // only by its slot.
    const hw::Json running = Mission::Exposed().toJson(&job());
    gm().SaveGame();
    gm().MenuClick();
    engine->stepFrames(2);
    startProgram();
    startDrive(2);
    ASSERT_TRUE(dc().loadGame);
    ASSERT_TRUE(mm().inMission);
    EXPECT_EQ(dc().currentMission, 2);
    EXPECT_EQ(Mission::Exposed().toJson(&job()), running);
    EXPECT_EQ(shownTrailers().size(), 1u);
    EXPECT_TRUE(arrowShown());
    // The road is not part of the compared job; the continued drive has to find it again from the
    // job's cities.
    EXPECT_EQ(mm().missionRoad, &road(2)) << "LYON-GRENOBLE";

    // A save whose running job names a city this world does not have (the game itself
    // writes none: its rules refuse such a job).
    gm().SaveGame();
    gm().MenuClick();
    engine->stepFrames(2);
    kit.reset();  // the program ends, writing the file
    const std::string file = (folder / DataContainer::FileName).string();
    auto saved = DataSerializer::ReadFromBinaryFile<DataContainer::GameDataObject>(file);
    // Slot 2 is the running job. The change goes straight into the file, which is possible only
    // now that the program has ended and cannot write over it.
    saved.missions[2]._finishCity = 99;
    DataSerializer::WriteToBinaryFile(file, saved);
    startProgram();
    startDrive(2);
    // The drive itself still starts; only the job is dropped, and its trailer with it.
    EXPECT_FALSE(mm().inMission);
    EXPECT_TRUE(shownTrailers().empty());
    for (const Mission& m : dc().missions) {
        EXPECT_FALSE(m.active);
        EXPECT_NE(m.finishCity(), nullptr) << "fresh offers replace it";
    }
}

}  // namespace
}  // namespace haulway

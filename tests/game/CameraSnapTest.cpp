// The follow camera stands behind the truck as in the drive from the first frame
// after the truck is put down: a spawn (also under the first drive's screens, whose
// stopped clock would hold an easing camera where it was), a continued drive with
// its trailer, a teleport and a rescue.
#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/truck/Teleport.h"
#include "game/truck/TruckRescue.h"
#include "game/world/TilesMaster.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

struct CameraSnapTest : testing::DriveFixture {
    hw::GameObject& camera() { return *engine->findWithTag("MainCamera"); }
    hw::FollowCamera& follow() { return *camera().getComponent<hw::FollowCamera>(); }

    // Runs frames of a new drive until the truck is spawned, no further.
    void spawn() {
        engine->loadSceneNow("Game");
        for (int i = 0; i < 60 && !(GameMaster::instance && GameMaster::instance->init); ++i)
            engine->stepFrames(1);
        ASSERT_TRUE(GameMaster::instance && GameMaster::instance->init);
    }

    // The camera is where following the truck puts it, looking where it looks.
    void expectFollowing(const char* after) {
        SCOPED_TRACE(after);
        const hw::FollowCamera& f = follow();
        ASSERT_EQ(f.target.get(), gm().playerCar.get());
        const bool towed = f.towing();
        hw::Vec3 eye, focus;
        hw::Camera::FollowPlacement(
            gm().playerCar->transform(), f.distance + (towed ? f.towingDistance : 0.f),
            f.height + (towed ? f.towingHeight : 0.f), f.lookAhead, eye, focus);
        const hw::Transform& c = camera().transform();
        EXPECT_LT(glm::distance(c.position(), eye), 0.1f);
        EXPECT_GT(glm::dot(c.forward(), glm::normalize(focus - eye)), 0.999f);
        // Behind the truck, looking the way it faces.
        const hw::Transform& truck = gm().playerCar->transform();
        EXPECT_LT(glm::dot(c.position() - truck.position(), truck.forward()), -f.distance * 0.5f);
        EXPECT_GT(glm::dot(c.forward(), truck.forward()), 0.8f);
    }
};

TEST_F(CameraSnapTest, TheFirstDrivesScreensShowTheTruckFromBehind) {
    spawn();
    ASSERT_EQ(timeScale(), 0.f);
    ASSERT_TRUE(gm().settingScreen->activeSelf());
    expectFollowing("the frame of the spawn");
    engine->stepFrames(30);
    expectFollowing("the clock stopped under the settings screen");
}

TEST_F(CameraSnapTest, AContinuedDriveWithItsTrailerStartsBehindTheTrailer) {
    driven();
    startDrive();
    dc().currentMission = 1;
    dc().missions[1].active = true;
    dc().missions[1].cargoType = "FOOD";
    gm().SaveGame();
    gm().MenuClick();
    engine->stepFrames(2);

    startProgram();
    spawn();
    ASSERT_TRUE(dc().loadGame);
    EXPECT_TRUE(follow().towing());
    expectFollowing("the frame of the continued drive's spawn");
}

TEST_F(CameraSnapTest, ATeleportAndARescueTakeTheCameraAlong) {
    driven();
    startDrive();
    engine->stepFrames(60);
    ASSERT_FALSE(Teleport(*engine, "R00_T00/Lanes/Fwd5").contains("error"));
    expectFollowing("a teleport");
    engine->stepFrames(1);
    expectFollowing("the frame after a teleport");

    engine->stepFrames(120);
    auto& rescue = *engine->find("TruckRescue")->getComponent<TruckRescue>();
    // Off the edge of the world: it falls until it is put back where it stood.
    gm().playerCar->transform().setPosition(
        TilesMaster::instance->activeTile->transform().position() + hw::Vec3(400.f, 2.f, 0.f));
    for (int i = 0; i < 600 && rescue.rescues() == 0; ++i)
        engine->stepFrames(1);
    ASSERT_EQ(rescue.rescues(), 1);
    expectFollowing("the frame of a rescue");
}

}  // namespace
}  // namespace haulway

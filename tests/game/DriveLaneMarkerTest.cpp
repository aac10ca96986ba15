// The lane waypoints are markers: the player's truck drives through them as if they
// were not there, while ray casts and trigger volumes still find them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/Waypoint.h"
#include "game/truck/TruckPlacement.h"
#include "game/world/City.h"
#include "game/world/Tile.h"
#include "game/world/TilesMaster.h"
#include "tests/engine/PhysicsTestKit.h"
#include "tests/game/DriveFixture.h"

namespace haulway {
namespace {

// A run-up of two markers' spacing on the same piece, then four markers passed.
constexpr size_t RunUp = 2;
constexpr size_t RunLength = RunUp + 4;
constexpr float OffCentre = 1.f;

// Waypoints of one lane on one line, in driving order.
using MarkerRow = std::vector<Waypoint*>;

std::string LaneName(const std::string& waypoint) {
    std::string s = waypoint;
    while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.back())))
        s.pop_back();
    return s;
}

// A straight row of `RunLength` lane markers on a shown piece: a city or a road tile.
MarkerRow StraightRun(const hw::GameObject& piece) {
    std::vector<Waypoint*> all;
    piece.getComponentsInChildren<Waypoint>(all);
    std::map<std::pair<const hw::Transform*, std::string>, MarkerRow> lanes;
    for (Waypoint* w : all)
        lanes[{w->transform().parent(), LaneName(w->gameObject().name())}].push_back(w);
    for (auto& [key, lane] : lanes)
        for (size_t first = 0; first + RunLength <= lane.size(); ++first) {
            const hw::Vec3 a = lane[first]->transform().position();
            const hw::Vec3 along = glm::normalize(lane[first + 1]->transform().position() - a);
            bool straight = true;
            for (size_t i = first + 1; i < first + RunLength; ++i) {
                const hw::Vec3 d = lane[i]->transform().position() - a;
                straight = straight && glm::length(d - along * glm::dot(d, along)) < 0.01f;
            }
            if (straight) return MarkerRow(lane.begin() + first, lane.begin() + first + RunLength);
        }
    return {};
}

struct DriveLaneMarkerTest : testing::DriveFixture {
    hw::GameObject& truck() { return *gm().playerCar; }
    // The drive starts with an empty road: a car ahead would be caught at full speed.
    void startOnAnEmptyRoad() {
        driven();
        startDrive();
        if (TrafficManager* traffic = TrafficManager::instance.get()) {
            traffic->_spawnTimer = 1e5f;
            traffic->ClearTraffic();
        }
    }

    const hw::GameObject* shownPiece(bool city) {
        TilesMaster& tm = *TilesMaster::instance;
        if (city) return &tm.activeCity->gameObject();
        for (const auto& tile : tm.tilesPool)
            if (tile && tile->gameObject().activeInHierarchy() &&
                !StraightRun(tile->gameObject()).empty())
                return &tile->gameObject();
        return nullptr;
    }
};

struct Piece {
    const char* name;
    bool city;
};

class ThroughMarkers : public DriveLaneMarkerTest, public ::testing::WithParamInterface<Piece> {};

// One metre left of the lane the truck's right wheels run over the markers' line,
// at 60 on the speedometer: it neither hits them nor rides up on them.
TEST_P(ThroughMarkers, TheTruckDrivesThroughARowOfMarkersOffCentreUnharmed) {
    startOnAnEmptyRoad();
    TilesMaster::instance->FinishLayout();
    const hw::GameObject* piece = shownPiece(GetParam().city);
    ASSERT_NE(piece, nullptr);
    const MarkerRow run = StraightRun(*piece);
    ASSERT_EQ(run.size(), RunLength);
    const hw::Vec3 start = run.front()->transform().position();
    const hw::Vec3 first = run[RunUp]->transform().position();
    const hw::Vec3 last = run.back()->transform().position();
    const hw::Vec3 along = glm::normalize(last - first);
    const hw::Vec3 left = glm::normalize(glm::cross(along, hw::math::Up));
    const float heading = glm::degrees(std::atan2(along.x, along.z));

    PlaceTruck(truck(), start + OffCentre * left, heading);
    const float speed = 60.f;
    vc().topSpeed = speed;
    truck().getComponent<hw::Rigidbody>()->setVelocity(
        along * (speed / hw::VehicleController::kSpeedometerPerMetrePerSecond));
    const float health = tc().healthCurrent;
    const int crashes = vc().crashCount();

    float lowestUp = 1.f, lowestSpeed = speed;
    float passed = 0.f, widestDrift = 0.f;
    const float end = glm::dot(last - first, along) + 3.f;
    for (int frame = 0; frame < 180 && passed < end; ++frame) {
        engine->step(1.0 / 60.0);
        const hw::Transform& t = truck().transform();
        passed = glm::dot(t.position() - first, along);
        lowestUp = std::min(lowestUp, t.up().y);
        lowestSpeed = std::min(lowestSpeed, vc().speed());
        const float aside = glm::dot(t.position() - first, left);
        widestDrift = std::max(widestDrift, std::abs(aside - OffCentre));
    }
    EXPECT_GE(passed, end) << "the truck got past the last marker";
    EXPECT_LT(widestDrift, 0.25f) << "one metre off the markers' line all along";
    EXPECT_EQ(vc().crashCount(), crashes);
    EXPECT_EQ(tc().healthCurrent, health);
    EXPECT_GT(lowestUp, 0.995f) << "no rearing up";
    EXPECT_GT(lowestSpeed, 0.85f * speed) << "no stop";
}

INSTANTIATE_TEST_SUITE_P(Pieces, ThroughMarkers,
                         ::testing::Values(Piece{"City", true}, Piece{"Highway", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveLaneMarkerTest, MarkersAreStillFoundByRaysAndByATriggerVolume) {
    driven();
    startDrive();
    const MarkerRow run = StraightRun(*shownPiece(true));
    ASSERT_EQ(run.size(), RunLength);
    // Each waypoint found the next one by a ray when it linked itself.
    for (size_t i = 0; i + 1 < run.size(); ++i)
        EXPECT_EQ(run[i]->possibleNodes[0].get(), &run[i + 1]->gameObject()) << i;

    const hw::Vec3 from = run[0]->transform().position();
    const hw::Vec3 to = run[1]->transform().position();
    auto hit = hw::PhysicsWorld::Of(*engine).raycast(from + 0.5f * (to - from), to - from);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &run[1]->gameObject());

    // A sensing sphere carried by a body, that sees markers only (not the truck nor
    // the traffic's own sphere), put down over the second marker.
    hw::GameObject& sphere = engine->createObject("sensor");
    sphere.transform().setPosition(to + hw::Vec3(0.f, 50.f, 0.f));
    auto& volume = sphere.addComponent<hw::SphereCollider>();
    volume.setRadius(1.f);
    volume.setTrigger(true);
    volume.setFilter({hw::CollisionGroup::Default, hw::CollisionGroup::Marker});
    auto& body = sphere.addComponent<hw::Rigidbody>();
    body.setKinematic(true);
    auto& seen = sphere.addComponent<hw::testkit::PhysicsRecorder>();
    engine->step(1.0 / 60.0);
    EXPECT_EQ(seen.count("enter"), 0);
    sphere.transform().setPosition(to);
    engine->step(1.0 / 60.0);
    EXPECT_EQ(seen.count("enter", run[1]->gameObject().name()), 1);
    EXPECT_EQ(seen.count("enter"), 1);
}

}  // namespace
}  // namespace haulway

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <string>

#include <fstream>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SignText.h"
#include "game/base/ContentFile.h"
#include "game/content/TilePath.h"
#include "game/jobs/MissionPoint.h"
#include "game/traffic/TrafficCars.h"
#include "game/traffic/TrafficFilter.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/Waypoint.h"
#include "game/truck/GasRepairStation.h"
#include "game/truck/StationSign.h"
#include "game/truck/TruckModels.h"
#include "tests/game/WorldTestKit.h"
#include "tests/support/TempFolder.h"

using namespace haulway;
using haulway::testing::BoxesOverlap;
using haulway::testing::BuiltWorld;
using haulway::testing::Heading;
using haulway::testing::HeadingGap;
using haulway::testing::InsideBox;

namespace {

// The real world, built once for the whole suite.
class WorldContentTest : public haulway::testing::RealWorldSuite {
  protected:
    static void expectJoint(const Connector& moved, const Connector& fixed, bool opposite,
                            const std::string& where) {
        const hw::Vec3 gap = moved.transform().position() - fixed.transform().position();
        EXPECT_LT(glm::length(gap), 1e-3f) << where;
        float want = Heading(fixed.transform()) + (opposite ? 180.f : 0.f);
        EXPECT_LT(HeadingGap(Heading(moved.transform()), want), 0.01f) << where;
    }

    // The lane leaving one piece continues on the lane of the same direction of the other.
    static void expectLanes(const Connector& a, const Connector& b, const std::string& where) {
        for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            const Waypoint& out = *from->rightOut;
            ASSERT_FALSE(out.possibleNodes.empty()) << where;
            EXPECT_EQ(out.possibleNodes[0].get(), &to->rightIn->gameObject()) << where;
            EXPECT_EQ(from->leftOut->possibleNodes[0].get(), &to->leftIn->gameObject()) << where;
            const hw::Transform& o = out.transform();
            const hw::Transform& i = to->rightIn->transform();
            const hw::Vec3 step = i.position() - o.position();
            EXPECT_LT(glm::length(step), 10.f) << where;
            EXPECT_GT(glm::dot(step, o.forward()), 0.f) << where << ": the next lane lies behind";
            EXPECT_LT(std::abs(glm::dot(step, o.right())), 0.5f)
                << where << ": lanes do not line up";
            EXPECT_GT(glm::dot(o.forward(), i.forward()), 0.9f) << where << ": lanes run apart";
        }
    }

    // Every shown trigger volume keeps clear of every other one.
    void expectNoOverlaps(const std::string& where) {
        std::vector<std::pair<std::string, hw::BoxCollider*>> boxes;
        for (auto& c : tm().citiesPool)
            if (c->active) boxes.push_back({c->gameObject().name(), c->trigger()});
        for (auto& t : tm().tilesPool)
            if (t->active) boxes.push_back({t->gameObject().name(), t->trigger()});
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(BoxesOverlap(*boxes[i].second, *boxes[j].second))
                    << where << ": " << boxes[i].first << " and " << boxes[j].first;
    }

    void expectRoadJoints(Road& road, const std::string& where) {
        const size_t n = road.tiles.size();
        expectJoint(*road.tiles[0]->rearCon, *road.startCityCon, false, where + " start");
        expectLanes(*road.tiles[0]->rearCon, *road.startCityCon, where + " start");
        for (size_t i = 0; i + 1 < n; ++i) {
            std::string at = where + " tile " + std::to_string(i);
            expectJoint(*road.tiles[i + 1]->rearCon, *road.tiles[i]->frontCon, false, at);
            expectLanes(*road.tiles[i + 1]->rearCon, *road.tiles[i]->frontCon, at);
        }
        expectJoint(*road.tiles[n - 1]->frontCon, *road.finishCityCon, true, where + " finish");
        expectLanes(*road.tiles[n - 1]->frontCon, *road.finishCityCon, where + " finish");
    }
};

TEST_F(WorldContentTest, HasTheTenCitiesAndRoadsOfFiveToFortyTiles) {
    EXPECT_EQ(tm().citiesPool.size(), 10u);
    EXPECT_GE(tm().roads.size(), 12u);
    std::set<std::string> kinds;
    for (auto& road : content->roads) {
        EXPECT_GE(road.tiles.size(), 5u) << road.name;
        EXPECT_LE(road.tiles.size(), 40u) << road.name;
        for (int k : road.tiles)
            kinds.insert(content->kinds[k].name);
    }
    EXPECT_GE(kinds.size(), 6u) << "roads should use every kind of tile";
    std::set<std::pair<float, float>> places;
    for (auto& c : content->cities)
        places.insert({c.mapPoint.x, c.mapPoint.y});
    EXPECT_EQ(places.size(), content->cities.size()) << "two cities share a place on the map";
    for (auto& c : tm().citiesPool) {
        EXPECT_GE(c->missionPoints.size(), 3u);
        EXPECT_TRUE(c->gameObject().findChild("Props/FuelStation"));
        EXPECT_TRUE(c->gameObject().findChild("Props/RepairStation"));
    }
}

TEST_F(WorldContentTest, EveryRoadLaidOutFromEitherEndMeetsAtEveryJoint) {
    for (auto& road : tm().roads) {
        // Driven from the start city onto tile 0, and on to the finish city.
        tm().ShowCityNeighbors(*road.startCity());
        tm().ShowRoad(*road.tiles.front());
        road.ShowFinishCity();
        expectRoadJoints(road, road.name + " forward");
        expectNoOverlaps(road.name + " forward");

        tm().ShowCityNeighbors(*road.finishCity());
        tm().ShowRoad(*road.tiles.back());
        road.ShowStartCity();
        expectRoadJoints(road, road.name + " backward");
        expectNoOverlaps(road.name + " backward");
    }
}

// The wheels' rays must find the road surface wherever the road is drawn, level
// with it: along every tile of every road laid out, across the width a truck uses,
// and over the joints between tiles.
TEST_F(WorldContentTest, EveryRoadHasALevelSurfaceUnderItsWholeLength) {
    hw::PhysicsWorld& physics = hw::PhysicsWorld::Of(world->engine);
    for (size_t r = 0; r < tm().roads.size(); ++r) {
        Road& road = tm().roads[r];
        tm().ShowCityNeighbors(*road.startCity());
        tm().ShowRoad(*road.tiles.front());
        for (size_t t = 0; t < road.tiles.size(); ++t) {
            const TilePath path(content->kinds[content->roads[r].tiles[t]]);
            const hw::Transform& at = road.tiles[t]->transform();
            for (float s = 0.f; s <= path.length(); s += 0.5f)
                for (float side : {-4.5f, -3.2f, 0.f, 3.2f, 4.5f}) {
                    const hw::Vec3 drawn =
                        at.transformPoint(path.point(s, side) + hw::Vec3(0.f, 0.02f, 0.f));
                    const std::string where = road.name + " tile " + std::to_string(t) + " at " +
                                              std::to_string(s) + " m, " + std::to_string(side) +
                                              " m across";
                    auto hits = physics.raycastAll(drawn + hw::Vec3(0.f, 3.f, 0.f),
                                                   hw::Vec3(0.f, -1.f, 0.f), 6.f);
                    auto ground = std::find_if(hits.begin(), hits.end(), [](const auto& h) {
                        return h.gameObject->compareTag("Road");
                    });
                    ASSERT_NE(ground, hits.end()) << where << ": no surface";
                    EXPECT_NEAR(ground->point.y, drawn.y, 0.05f) << where;
                }
        }
    }
}

TEST_F(WorldContentTest, ACityAndItsRoadEndsKeepClearAndItsSpawnPointIsInside) {
    for (auto& city : tm().citiesPool) {
        tm().ShowCityNeighbors(*city);
        expectNoOverlaps(city->gameObject().name());
        EXPECT_TRUE(InsideBox(*city->trigger(), city->spawnPoint->transform().position()))
            << city->gameObject().name();
    }
}

// A truck body that reached into two pieces' volumes at once would enter the next
// piece while still inside the last one; the last one, shown again around the new
// piece, would then report the truck entering it once more and take the world back.
TEST_F(WorldContentTest, EveryTruckFitsBetweenTheVolumesOfTwoJoinedPieces) {
    const float gap = 2.f * content->lanes.triggerInset;
    for (const auto& model : TruckModels::Load().models)
        EXPECT_LT(model.bodySize.z + 1.f, gap) << model.name;
}

TEST_F(WorldContentTest, EveryCityIsReachableAndItsNeighborsAreItsRoadsOtherEnds) {
    std::set<City*> seen{tm().citiesPool[0].get()};
    std::queue<City*> todo;
    todo.push(tm().citiesPool[0].get());
    while (!todo.empty()) {
        City* c = todo.front();
        todo.pop();
        for (auto& n : c->neighbors)
            if (seen.insert(n.get()).second) todo.push(n.get());
    }
    EXPECT_EQ(seen.size(), tm().citiesPool.size());
    for (auto& road : tm().roads) {
        auto& n = road.startCity()->neighbors;
        EXPECT_NE(std::find(n.begin(), n.end(), road.finishCity()), n.end()) << road.name;
    }
}

// Inside each piece, every waypoint a car can reach leads on, without crossing
// into the other lane; only the waypoints that leave the piece wait for a joint.
TEST_F(WorldContentTest, EveryWaypointACarCanReachHasANextOne) {
    std::vector<hw::GameObject*> pieces;
    for (auto& c : tm().citiesPool)
        pieces.push_back(&c->gameObject());
    for (auto& t : tm().tilesPool)
        pieces.push_back(&t->gameObject());
    for (hw::GameObject* piece : pieces) {
        std::set<const hw::GameObject*> outs, ins;
        std::vector<Connector*> cons;
        piece->getComponentsInChildren<Connector>(cons, true);
        for (Connector* c : cons) {
            outs.insert(&c->rightOut->gameObject());
            ins.insert(&c->rightIn->gameObject());
        }
        std::vector<Waypoint*> nodes;
        piece->getComponentsInChildren<Waypoint>(nodes, true);
        for (Waypoint* w : nodes) {
            const std::string where = piece->name() + "/" + w->gameObject().name();
            if (!w->manual) {
                EXPECT_FALSE(w->possibleNodes[2] || w->possibleNodes[3])
                    << where << " links across lanes";
            }
            if (outs.count(&w->gameObject())) continue;
            bool next = false;
            for (auto& n : w->possibleNodes)
                next = next || (n && (w->manual || &n == &w->possibleNodes[0]));
            EXPECT_TRUE(next) << where << " leads nowhere";
        }
        // From every way in, the lanes lead to a way out.
        for (const hw::GameObject* in : ins) {
            std::set<const hw::GameObject*> seen{in};
            std::queue<const hw::GameObject*> todo;
            todo.push(in);
            bool out = false;
            while (!todo.empty() && !out) {
                const Waypoint* w = todo.front()->getComponent<Waypoint>();
                todo.pop();
                out = outs.count(&w->gameObject()) > 0;
                for (size_t i = 0; i < w->possibleNodes.size(); ++i)
                    if (w->possibleNodes[i] && (w->manual || i == 0) &&
                        seen.insert(w->possibleNodes[i].get()).second)
                        todo.push(w->possibleNodes[i].get());
            }
            EXPECT_TRUE(out) << piece->name() << ": no way out from " << in->name();
        }
    }
}

// A new game faces a way out: straight ahead of every city's spawn point lies one
// of its road exits, pointing the way the truck faces.
TEST_F(WorldContentTest, EveryCitySpawnPointFacesOneOfItsRoadExits) {
    for (auto& city : tm().citiesPool) {
        const hw::Transform& root = city->transform();
        const hw::Transform& spawn = city->spawnPoint->transform();
        const hw::Vec3 at = root.inverseTransformPoint(spawn.position());
        const hw::Vec3 ahead = root.inverseTransformDirection(spawn.forward());
        bool faces = false;
        for (auto& con : city->connectors) {
            const hw::Vec3 to = root.inverseTransformPoint(con->transform().position()) - at;
            const float across = std::abs(ahead.x * to.z - ahead.z * to.x);
            const bool pointsOn =
                glm::dot(ahead, root.inverseTransformDirection(con->transform().forward())) > 0.99f;
            faces = faces || (glm::dot(ahead, to) > 0.f && across < 3.f && pointsOn);
        }
        EXPECT_TRUE(faces) << city->gameObject().name() << " spawns facing no road exit";
    }
}

// A street that no road continues is closed at its end: across its whole width,
// low and high, something solid stands before the city's ground ends.
TEST_F(WorldContentTest, EveryStreetWithoutARoadEndsAtABarrier) {
    hw::PhysicsWorld& physics = hw::PhysicsWorld::Of(world->engine);
    int closed = 0;
    for (size_t c = 0; c < tm().citiesPool.size(); ++c) {
        City& city = *tm().citiesPool[c];
        const auto& def = content->cities[c];
        tm().JumpTo(city);
        for (int side = 0; side < 4; ++side) {
            if (std::find(def.sides.begin(), def.sides.end(), side) != def.sides.end()) continue;
            const float h = glm::radians(WorldContent::SideHeading(side));
            const hw::Vec3 out(std::sin(h), 0.f, std::cos(h)), right(out.z, 0.f, -out.x);
            const std::string where =
                def.name + " street " + WorldContent::SideNames[static_cast<size_t>(side)];
            const float half = 0.5f * def.size, start = 0.5f * half;
            for (float across : {-5.f, -2.f, 0.f, 2.f, 5.f})
                for (float height : {0.4f, 1.2f}) {
                    const hw::Vec3 from = city.transform().transformPoint(
                        start * out + across * right + hw::Vec3(0.f, height, 0.f));
                    const hw::Vec3 dir = city.transform().rotation() * out;
                    // Past the waypoints, which rays see too, to the first solid thing.
                    std::optional<float> stop;
                    for (const auto& hit : physics.raycastAll(from, dir, def.size))
                        if (!hit.gameObject->compareTag("Node") && !stop) stop = hit.distance;
                    ASSERT_TRUE(stop)
                        << where << ": open at " << across << " m, " << height << " m up";
                    // At the end of the street, not somewhere out on the grass beyond.
                    EXPECT_LT(*stop, half - start + 3.f) << where << " at " << across << " m";
                }
            ++closed;
        }
    }
    EXPECT_GT(closed, 0) << "no city has a street without a road";
}

// The city's name stands at each of its road exits, on the right of those who
// come in by the road and facing them.
TEST_F(WorldContentTest, EveryRoadExitHasTheCitysNameSignFacingTheRoad) {
    for (size_t c = 0; c < tm().citiesPool.size(); ++c) {
        City& city = *tm().citiesPool[c];
        const std::string name = content->cities[c].name;
        std::vector<hw::GameObject*> signs;
        for (hw::Transform* t : city.gameObject().findChild("Props")->transform().children())
            if (t->gameObject().name() == "NameSign") signs.push_back(&t->gameObject());
        EXPECT_EQ(signs.size(), city.connectors.size()) << name;
        for (auto& con : city.connectors) {
            const hw::Transform& exit = con->transform();
            const hw::Vec3 in = -exit.forward();  // the way in from the road
            const hw::Vec3 rightIn(in.z, 0.f, -in.x);
            auto sign = std::find_if(signs.begin(), signs.end(), [&](hw::GameObject* s) {
                return glm::distance(s->transform().position(), exit.position()) < 16.f;
            });
            ASSERT_NE(sign, signs.end()) << name << ": no sign at " << con->gameObject().name();
            const hw::Transform& t = (*sign)->transform();
            EXPECT_GT(glm::dot(t.forward(), in), 0.99f) << name << ": turned away from the road";
            EXPECT_GT(glm::dot(t.position() - exit.position(), rightIn), 6.f)
                << name << ": not on the right of the incoming lane";
            const auto* text = (*sign)->findChild("Text")->getComponent<hw::SignText>();
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), name) << name << ": not its name";
        }
    }
}

// Every fuel and repair station, in the cities and on the roads, carries a pylon
// with its lettering, solid where it stands.
TEST_F(WorldContentTest, EveryStationHasASignWithWhatItSells) {
    std::vector<GasRepairStation*> stations;
    for (auto& c : tm().citiesPool)
        c->gameObject().getComponentsInChildren<GasRepairStation>(stations, true);
    for (auto& t : tm().tilesPool)
        t->gameObject().getComponentsInChildren<GasRepairStation>(stations, true);
    EXPECT_GT(stations.size(), 2u * tm().citiesPool.size());
    for (GasRepairStation* station : stations) {
        auto* sign = station->gameObject().getComponentInChildren<StationSign>(true);
        ASSERT_TRUE(sign) << station->gameObject().name();
        EXPECT_EQ(sign->repairStation, station->repairStation);
        EXPECT_TRUE(sign->front && sign->back);
        EXPECT_TRUE(sign->gameObject().getComponentInChildren<hw::BoxCollider>(true));
    }
}

// How far `world` lies from the footprint of an upright `box` across the ground, 0 inside.
float FlatGap(const hw::BoxCollider& box, const hw::Vec3& world) {
    const hw::Vec3 local = box.transform().inverseTransformPoint(world) - box.center();
    const hw::Vec3 half = 0.5f * box.size();
    return std::hypot(std::max(std::abs(local.x) - half.x, 0.f),
                      std::max(std::abs(local.z) - half.z, 0.f));
}

// The solid colliders a city or tile stands up on its ground: all but its ground and
// its volumes.
template <typename Piece>
std::vector<hw::BoxCollider*> Solids(const Piece& piece) {
    std::vector<hw::BoxCollider*> all, solids;
    const hw::GameObject& root = piece.gameObject();
    root.getComponentsInChildren<hw::BoxCollider>(all, true);
    for (hw::BoxCollider* box : all)
        if (!box->isTrigger() && !box->gameObject().compareTag("Road")) solids.push_back(box);
    return solids;
}

// Each building of a shown city stands as drawn: a solid box over its walls and roof,
// met by the truck and the traffic cars, unseen by the traffic sphere.
TEST_F(WorldContentTest, EveryBuildingIsASolidBoxOverWhatIsDrawn) {
    for (auto& city : tm().citiesPool) {
        tm().JumpTo(*city);
        ASSERT_TRUE(city->cityBlock) << city->gameObject().name();
        int buildings = 0;
        for (hw::Transform* t : city->cityBlock->transform().children()) {
            const std::string where = city->gameObject().name() + "/" + t->gameObject().name() +
                                      " " + std::to_string(buildings++);
            const auto* drawn = t->gameObject().getComponent<hw::MeshRenderer>();
            const auto* box = t->gameObject().getComponent<hw::BoxCollider>();
            ASSERT_TRUE(drawn && drawn->mesh()) << where;
            ASSERT_TRUE(box) << where << " has no collider";
            EXPECT_TRUE(box->enabled() && !box->isTrigger()) << where;
            EXPECT_EQ(box->attachedRigidbody(), nullptr) << where << " is not static";
            EXPECT_TRUE(box->filter().touches(hw::CollisionFilter{})) << where << ": the truck";
            EXPECT_TRUE(box->filter().touches(TrafficFilter::Car())) << where << ": the cars";
            EXPECT_FALSE(TrafficFilter::Sphere().sees(box->filter().group)) << where;
            // The rim of the roof reaches 0.15 m past the walls, the rooftop box higher.
            const hw::Vec3 lo = box->center() - 0.5f * box->size();
            const hw::Vec3 hi = box->center() + 0.5f * box->size();
            const hw::Vec3 drawnLo = drawn->mesh()->boundsMin(),
                           drawnHi = drawn->mesh()->boundsMax();
            for (int axis : {0, 2}) {
                EXPECT_NEAR(lo[axis], drawnLo[axis], 0.2f) << where << " axis " << axis;
                EXPECT_NEAR(hi[axis], drawnHi[axis], 0.2f) << where << " axis " << axis;
            }
            EXPECT_NEAR(lo.y, drawnLo.y, 0.05f) << where << ": stands on the ground";
            EXPECT_LE(hi.y, drawnHi.y) << where;
            EXPECT_GT(hi.y, drawnHi.y - 2.f) << where << ": as high as drawn";
        }
        EXPECT_GT(buildings, 20) << city->gameObject().name();
    }
}

// No solid thing of a city stands on a lane: every waypoint and the way from it to
// the next keeps half the widest car's width from each one, so traffic drives its
// lanes; nor where a new game puts the truck, the longest truck with the longest
// trailer behind it, nor where the rescue puts it (a lane), nor on a mission point or a
// station's pad.
TEST_F(WorldContentTest, EveryCitysSolidThingsStandClearOfItsLanesAndSpawnPoint) {
    float widestCar = 0.f;
    for (const auto& m : TrafficCars::Load().models)
        widestCar = std::max(widestCar, m.bodySize.x);
    float widestTruck = 0.f, longest = 0.f, longestTrailer = 0.f;
    const TruckModels models = TruckModels::Load();
    for (const auto& m : models.models) {
        widestTruck = std::max(widestTruck, m.bodySize.x);
        longest = std::max(longest, m.bodySize.z);
    }
    for (const auto& t : models.trailers)
        longestTrailer = std::max(longestTrailer, t.length);
    for (auto& city : tm().citiesPool) {
        tm().JumpTo(*city);
        const std::string name = city->gameObject().name();
        const auto solids = Solids(*city);
        EXPECT_GT(solids.size(), 30u) << name << ": buildings, poles, signs and barriers";
        std::vector<Waypoint*> nodes;
        city->gameObject().getComponentsInChildren<Waypoint>(nodes, true);
        ASSERT_FALSE(nodes.empty()) << name;
        const hw::Transform& spawn = city->spawnPoint->transform();
        std::vector<hw::BoxCollider*> places;
        for (auto& point : city->missionPoints)
            places.push_back(point->gameObject().getComponent<hw::BoxCollider>());
        std::vector<GasRepairStation*> stations;
        city->gameObject().getComponentsInChildren<GasRepairStation>(stations, true);
        for (GasRepairStation* station : stations)
            places.push_back(station->gameObject().getComponent<hw::BoxCollider>());
        ASSERT_EQ(places.size(), city->missionPoints.size() + 2) << name;
        for (hw::BoxCollider* box : solids) {
            const std::string where = name + ": " + box->gameObject().path();
            EXPECT_TRUE(box->filter().touches(hw::CollisionFilter{}) &&
                        box->filter().touches(TrafficFilter::Car()))
                << where << " is not met by the truck and the cars";
            for (Waypoint* w : nodes) {
                const hw::Vec3 a = w->transform().position();
                const hw::GameObject* next = w->possibleNodes[0].get();
                const hw::Vec3 b = next ? next->transform().position() : a;
                float gap = 1e9f;
                for (float s = 0.f; s <= 1.f; s += 0.05f)
                    gap = std::min(gap, FlatGap(*box, a + s * (b - a)));
                EXPECT_GT(gap, 0.5f * widestCar)
                    << where << " on the lane at " << w->gameObject().name();
            }
            float gap = 1e9f;
            for (float s = -longest - longestTrailer - 2.f; s <= 5.f; s += 0.25f)
                gap = std::min(gap, FlatGap(*box, spawn.position() + s * spawn.forward()));
            EXPECT_GT(gap, 0.5f * widestTruck + 0.5f) << where << " at the spawn point";
            // The truck can drive onto every mission point and station pad.
            for (hw::BoxCollider* place : places)
                EXPECT_FALSE(BoxesOverlap(*box, *place))
                    << where << " stands in " << place->gameObject().path();
        }
    }
}

// A building's collider comes and goes with its city: a ray down onto the roof finds it
// while the city is shown, wherever the city was put, and finds nothing once it is hidden.
TEST_F(WorldContentTest, ABuildingIsSolidOnlyWhileItsCityIsShown) {
    hw::PhysicsWorld& physics = hw::PhysicsWorld::Of(world->engine);
    auto roofHit = [&](const hw::GameObject& building) {
        const hw::Vec3 top = building.transform().position() + hw::Vec3(0.f, 60.f, 0.f);
        auto hit = physics.raycast(top, {0.f, -1.f, 0.f}, 70.f);
        return hit && hit->gameObject.get() == &building;
    };
    tm().JumpTo(*tm().citiesPool.front());
    world->engine.step(1.0 / 60.0);
    const size_t colliders = physics.colliderCount();
    for (Road& road : tm().roads) {
        // The finish city is put at the end of the road laid out from its start.
        tm().ShowCityNeighbors(*road.startCity());
        world->engine.step(1.0 / 60.0);
        tm().ShowRoad(*road.tiles.back());
        world->engine.step(1.0 / 60.0);
        City& city = *road.finishCity();
        ASSERT_TRUE(city.active && city.cityBlock) << road.name;
        std::vector<hw::Vec3> places;
        for (hw::Transform* t : city.cityBlock->transform().children()) {
            EXPECT_TRUE(roofHit(t->gameObject())) << road.name << ": " << t->gameObject().path();
            places.push_back(t->position());
        }
        tm().JumpTo(road.startCity() == &city ? *tm().citiesPool.back() : *road.startCity());
        world->engine.step(1.0 / 60.0);
        if (city.active) continue;  // a loop road's city
        for (const hw::Vec3& p : places) {
            auto hit = physics.raycast(p + hw::Vec3(0.f, 60.f, 0.f), {0.f, -1.f, 0.f}, 70.f);
            EXPECT_TRUE(!hit || hit->gameObject->compareTag("Road"))
                << road.name << ": something stays at a hidden building's place";
        }
    }
    tm().JumpTo(*tm().citiesPool.front());
    world->engine.step(1.0 / 60.0);
    EXPECT_EQ(physics.colliderCount(), colliders) << "shown and hidden, no collider is left over";
}

// The widest traffic car and truck, across.
float WidestCar() {
    float widest = 0.f;
    for (const auto& m : TrafficCars::Load().models)
        widest = std::max(widest, m.bodySize.x);
    return widest;
}

float WidestTruck() {
    float widest = 0.f;
    for (const auto& m : TruckModels::Load().models)
        widest = std::max(widest, m.bodySize.x);
    return widest;
}

// How far from its axis and how high the part of `mesh` on the ground reaches: the
// walls of a house, the trunk of a tree.
struct Footing {
    hw::Vec2 half{0.f};  // the footprint's half extents across x and z
    float top = 0.f;     // the highest point drawn over the footprint's rim
};

Footing FootingOf(const hw::MeshData& mesh) {
    Footing f;
    for (const hw::MeshVertex& v : mesh.vertices())
        if (v.position.y < 0.01f)
            f.half = glm::max(f.half, hw::Vec2(std::abs(v.position.x), std::abs(v.position.z)));
    // A house's walls and a trunk rise straight from the footprint's rim.
    const float rim = 0.9f * std::min(f.half.x, f.half.y);
    for (const hw::MeshVertex& v : mesh.vertices())
        if (std::abs(v.position.x) <= f.half.x + 0.01f &&
            std::abs(v.position.z) <= f.half.y + 0.01f &&
            std::hypot(v.position.x, v.position.z) >= rim)
            f.top = std::max(f.top, v.position.y);
    return f;
}

// Each house and tree beside every road stands as drawn: a static solid box that the
// truck and the traffic cars meet, over a house's walls and around a tree's trunk only,
// so that a truck beside a tree is not stopped by its crown.
TEST_F(WorldContentTest, EveryHouseAndTreeBesideARoadIsSolidAsDrawn) {
    int trees = 0, houses = 0;
    for (size_t r = 0; r < tm().roads.size(); ++r) {
        Road& road = tm().roads[r];
        tm().ShowRoad(*road.tiles.front());
        for (size_t t = 0; t < road.tiles.size(); ++t) {
            const Tile& tile = *road.tiles[t];
            const std::string kind = content->kinds[content->roads[r].tiles[t]].name;
            ASSERT_TRUE(tile.cityBlock) << road.name << " tile " << t;
            int tileHouses = 0;
            for (hw::Transform* part : tile.cityBlock->transform().children()) {
                const std::string where = road.name + " tile " + std::to_string(t) + " (" + kind +
                                          ") " + part->gameObject().path();
                const auto* drawn = part->gameObject().getComponent<hw::MeshRenderer>();
                const auto* box = part->gameObject().getComponent<hw::BoxCollider>();
                ASSERT_TRUE(drawn && drawn->mesh()) << where;
                ASSERT_TRUE(box) << where << " has no collider";
                EXPECT_TRUE(box->enabled() && !box->isTrigger()) << where;
                EXPECT_EQ(box->attachedRigidbody(), nullptr) << where << " is not static";
                EXPECT_TRUE(box->filter().touches(hw::CollisionFilter{})) << where << ": truck";
                EXPECT_TRUE(box->filter().touches(TrafficFilter::Car())) << where << ": cars";
                EXPECT_FALSE(TrafficFilter::Sphere().sees(box->filter().group)) << where;
                const Footing foot = FootingOf(*drawn->mesh());
                const hw::Vec3 lo = box->center() - 0.5f * box->size();
                const hw::Vec3 hi = box->center() + 0.5f * box->size();
                for (int axis : {0, 1}) {
                    const float half = 0.5f * box->size()[2 * axis];
                    EXPECT_NEAR(box->center()[2 * axis], 0.f, 0.01f) << where;
                    EXPECT_GT(half, foot.half[axis] - 0.2f) << where << " axis " << 2 * axis;
                    EXPECT_LT(half, foot.half[axis] + 0.05f) << where << " axis " << 2 * axis;
                }
                EXPECT_NEAR(lo.y, 0.f, 0.05f) << where << ": stands on the ground";
                // A crown reaches far past its trunk; a house's roof rim only just.
                const bool tree = drawn->mesh()->boundsMax().x > foot.half.x + 1.f;
                if (tree) {
                    ++trees;
                    EXPECT_LE(hi.y, foot.top + 0.01f) << where << ": no higher than the trunk";
                    EXPECT_GT(hi.y, 2.f) << where << ": up to the truck's cab";
                } else {
                    ++houses, ++tileHouses;
                    EXPECT_LE(hi.y, drawn->mesh()->boundsMax().y) << where;
                    EXPECT_GT(hi.y, drawn->mesh()->boundsMax().y - 2.f) << where << ": as drawn";
                }
            }
            if (kind == "village") {
                EXPECT_GT(tileHouses, 0) << road.name << " tile " << t;
            }
        }
    }
    EXPECT_GT(trees, 100);
    EXPECT_GT(houses, 20);
}

// No solid thing beside a road stands on a lane of any piece shown with it (half the
// widest car's width from each waypoint and the way to the next), nor within half the
// widest truck's width of the road's verges, nor on a station's pad: the truck leaves
// the road only where its driver steers it off.
TEST_F(WorldContentTest, EverySolidThingBesideARoadStandsClearOfItsLanesAndVerges) {
    constexpr float HalfRoad = 5.5f;  // the asphalt and its verges, from the centre line
    const float laneGap = 0.5f * WidestCar(), vergeGap = 0.5f * WidestTruck();
    for (size_t r = 0; r < tm().roads.size(); ++r) {
        Road& road = tm().roads[r];
        tm().ShowCityNeighbors(*road.startCity());
        tm().ShowRoad(*road.tiles.front());
        std::vector<std::pair<hw::Vec3, hw::Vec3>> ways;
        auto addLanes = [&](const hw::GameObject& piece) {
            std::vector<Waypoint*> nodes;
            piece.getComponentsInChildren<Waypoint>(nodes, true);
            for (Waypoint* w : nodes) {
                const hw::GameObject* next =
                    w->possibleNodes.empty() ? nullptr : w->possibleNodes[0].get();
                const hw::Vec3 a = w->transform().position();
                const hw::Vec3 b = next ? next->transform().position() : a;
                // A lane's end may lead on to a piece that is not laid out here.
                ways.push_back({a, glm::length(b - a) < 20.f ? b : a});
            }
        };
        for (auto& city : tm().citiesPool)
            if (city->active) addLanes(city->gameObject());
        std::vector<hw::Vec3> centre;
        std::vector<hw::BoxCollider*> solids, pads;
        for (size_t t = 0; t < road.tiles.size(); ++t) {
            const Tile& tile = *road.tiles[t];
            ASSERT_TRUE(tile.active) << road.name << " tile " << t;
            addLanes(tile.gameObject());
            const TilePath path(content->kinds[content->roads[r].tiles[t]]);
            for (float s = 0.f; s <= path.length(); s += 0.5f)
                centre.push_back(tile.transform().transformPoint(path.centre(s)));
            const auto own = Solids(tile);
            solids.insert(solids.end(), own.begin(), own.end());
            std::vector<GasRepairStation*> stations;
            tile.gameObject().getComponentsInChildren<GasRepairStation>(stations, true);
            for (GasRepairStation* station : stations)
                pads.push_back(station->gameObject().getComponent<hw::BoxCollider>());
        }
        EXPECT_GT(solids.size(), 4 * road.tiles.size()) << road.name;
        for (hw::BoxCollider* box : solids) {
            const std::string where = road.name + ": " + box->gameObject().path();
            const hw::Vec3 at = box->transform().position();
            const float reach = glm::length(box->size()) + 10.f;
            for (const auto& [a, b] : ways) {
                if (glm::length(at - a) > reach + glm::length(b - a)) continue;
                float gap = 1e9f;
                for (float s = 0.f; s <= 1.f; s += 0.05f)
                    gap = std::min(gap, FlatGap(*box, a + s * (b - a)));
                EXPECT_GT(gap, laneGap) << where << " on the lane at " << a.x << ", " << a.z;
            }
            float verge = 1e9f;
            for (const hw::Vec3& c : centre)
                if (glm::length(at - c) < reach + HalfRoad)
                    verge = std::min(verge, FlatGap(*box, c));
            EXPECT_GT(verge, HalfRoad + vergeGap) << where << ": on or by the road";
            for (hw::BoxCollider* pad : pads)
                EXPECT_FALSE(BoxesOverlap(*box, *pad))
                    << where << " stands in " << pad->gameObject().path();
        }
    }
}

// Whether `o` belongs to a city or tile that is shown (pieces are laid out anew
// wherever the world needs them, so another one may stand where a hidden one stood).
bool OnAShownPiece(const hw::GameObject& o) {
    for (const hw::Transform* t = &o.transform(); t; t = t->parent()) {
        if (const auto* city = t->gameObject().getComponent<City>()) return city->active;
        if (const auto* tile = t->gameObject().getComponent<Tile>()) return tile->active;
    }
    return false;
}

// The houses and trees of a road come and go with it: a ray down onto each finds it
// while its road is laid out, and nothing of a hidden piece at its place once the road
// is hidden.
TEST_F(WorldContentTest, AHouseOrTreeIsSolidOnlyWhileItsRoadIsShown) {
    hw::PhysicsWorld& physics = hw::PhysicsWorld::Of(world->engine);
    auto hitAt = [&](const hw::Vec3& p) {
        return physics.raycast(p + hw::Vec3(0.f, 60.f, 0.f), {0.f, -1.f, 0.f}, 70.f);
    };
    tm().JumpTo(*tm().citiesPool.front());
    world->engine.step(1.0 / 60.0);
    const size_t colliders = physics.colliderCount();
    Road* longest = &tm().roads.front();
    for (Road& road : tm().roads)
        if (road.tiles.size() > longest->tiles.size()) longest = &road;
    tm().ShowCityNeighbors(*longest->startCity());
    world->engine.step(1.0 / 60.0);
    tm().ShowRoad(*longest->tiles.front());
    world->engine.step(1.0 / 60.0);
    std::vector<hw::Vec3> places;
    for (auto& tile : longest->tiles) {
        ASSERT_TRUE(tile->active && tile->cityBlock) << tile->gameObject().name();
        for (hw::Transform* part : tile->cityBlock->transform().children()) {
            auto hit = hitAt(part->position());
            EXPECT_TRUE(hit && hit->gameObject.get() == &part->gameObject())
                << part->gameObject().path();
            places.push_back(part->position());
        }
    }
    ASSERT_FALSE(places.empty());
    for (auto& city : tm().citiesPool)
        if (city.get() != longest->startCity() && city.get() != longest->finishCity()) {
            tm().JumpTo(*city);
            break;
        }
    world->engine.step(1.0 / 60.0);
    for (const hw::Vec3& p : places) {
        auto hit = hitAt(p);
        EXPECT_TRUE(!hit || hit->gameObject->compareTag("Road") || OnAShownPiece(*hit->gameObject))
            << "something stays at a hidden tree's or house's place: " << hit->gameObject->path();
    }
    tm().JumpTo(*tm().citiesPool.front());
    world->engine.step(1.0 / 60.0);
    EXPECT_EQ(physics.colliderCount(), colliders) << "shown and hidden, no collider is left over";
}

// Beyond the fields and margins the far ground goes on: seen from every road and
// every city street at a driver's height, each line of sight a little below the
// horizon meets drawn ground within the camera's reach.
TEST_F(WorldContentTest, TheGroundIsClosedToTheHorizonAroundRoadsAndCities) {
    hw::GameObject* far = world->engine.find("GroundBackdrop");
    ASSERT_TRUE(far);
    const auto* drawn = far->getComponent<hw::MeshRenderer>();
    ASSERT_TRUE(drawn && drawn->mesh());
    const hw::Vec3 lo = drawn->mesh()->boundsMin(), hi = drawn->mesh()->boundsMax();
    hw::GameObject& eye = world->engine.createObject("Eye");
    eye.setTag("MainCamera");
    const float reach = hw::Camera().farClip;
    auto lookAround = [&](const hw::Vec3& at, const std::string& where) {
        eye.transform().setPosition(at + hw::Vec3(0.f, 3.f, 0.f));
        world->engine.step(1.0 / 60.0);
        const hw::Transform& f = far->transform();
        const float below = at.y - f.position().y;
        EXPECT_GT(below, 0.f) << where << ": the far ground covers the road";
        for (int i = 0; i < 16; ++i) {
            const float a = glm::radians(22.5f * static_cast<float>(i));
            const hw::Vec3 dir =
                glm::normalize(hw::Vec3(std::sin(a), -std::tan(glm::radians(2.f)), std::cos(a)));
            const hw::Vec3 from = eye.transform().position();
            const float d = (f.position().y - from.y) / dir.y;
            const hw::Vec3 hit = f.inverseTransformPoint(from + d * dir);
            EXPECT_LT(d, reach) << where;
            EXPECT_TRUE(hit.x > lo.x && hit.x < hi.x && hit.z > lo.z && hit.z < hi.z)
                << where << ": sky below the horizon toward " << 22.5f * i << " degrees";
        }
    };
    for (auto& road : tm().roads) {
        tm().ShowCityNeighbors(*road.startCity());
        tm().ShowRoad(*road.tiles.front());
        for (size_t t = 0; t < road.tiles.size(); t += 3)
            lookAround(road.tiles[t]->transform().position(),
                       road.name + " tile " + std::to_string(t));
        lookAround(road.startCity()->transform().position(), road.name + " start city");
    }
    world->engine.destroyImmediate(eye);
}

}  // namespace

namespace {

struct BrokenCase {
    const char* file;
    const char* pointer;  // JSON pointer of the value to change
    const char* value;    // new value as JSON; "-" removes it
    const char* message;  // the start of the expected message
};

class WorldContentErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(WorldContentErrors, NameTheFileAndThePlace) {
    const BrokenCase c = GetParam();
    haulway::testing::TempFolder folder;
    for (const char* name : WorldContent::FileNames) {
        std::ifstream in(ContentFile::Folder() / "world" / name);
        hw::Json j = hw::Json::parse(in);
        if (std::string(name) == c.file) {
            hw::Json::json_pointer at(c.pointer);
            if (std::string(c.value) == "-")
                j[at.parent_pointer()].erase(at.back());
            else
                j[at] = hw::Json::parse(c.value);
        }
        std::ofstream(folder / name) << j.dump();
    }
    try {
        WorldContent::Load(folder.path());
        ADD_FAILURE() << "no error for " << c.pointer;
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WorldContentErrors,
    ::testing::Values(
        BrokenCase{"tiles.json", "/kinds/2/length", "-", "tiles.json: /kinds/2/length is missing"},
        BrokenCase{"tiles.json", "/lanes/spacing", "12", "tiles.json: /lanes/spacing should be"},
        BrokenCase{"cities.json", "/cities/1/location", "\"PARIS\"",
                   "cities.json: /cities/1/location 'PARIS' is not a location"},
        BrokenCase{"cities.json", "/cities/3/missionPoints/0", "[1]",
                   "cities.json: /cities/3/missionPoints/0 should be a list of 2 numbers"},
        BrokenCase{"roads.json", "/roads/4/start/city", "\"PARIS\"",
                   "roads.json: /roads/4/start/city 'PARIS' is not a city"},
        BrokenCase{"roads.json", "/roads/0/finish/side", "\"E\"",
                   "roads.json: /roads/0/finish/side E: GENEVA has no connector there"},
        BrokenCase{"roads.json", "/roads/2/tiles/3", "\"loop\"",
                   "roads.json: /roads/2/tiles/3 'loop' is not a tile kind"},
        BrokenCase{"roads.json", "/roads/1/tiles/0", "\"curve_left\"",
                   "roads.json: /roads/1/tiles should begin and end"},
        BrokenCase{"roads.json", "/roads/0/start/side", "\"N\"",
                   "roads.json: /roads/1/start/side N of LYON already has a road"},
        BrokenCase{"tiles.json", "/kinds/1/rise", "1e300",
                   "tiles.json: /kinds/1/rise should be a number from -100 to 100, not 1e+300"},
        BrokenCase{"tiles.json", "/kinds/0/speedLimit", "1",
                   "tiles.json: /kinds/0/speedLimit should be true"},
        BrokenCase{"cities.json", "/cities/2/colour/1", "1e300",
                   "cities.json: /cities/2/colour/1 should be a number from 0 to 1"},
        BrokenCase{"cities.json", "/cities/0/size", "\"big\"",
                   "cities.json: /cities/0/size should be a number"},
        BrokenCase{"zones.json", "/schoolZones/1/city", "\"PARIS\"",
                   "zones.json: /schoolZones/1/city 'PARIS' is not a city"},
        BrokenCase{"zones.json", "/works/0/tile", "99",
                   "zones.json: /works/0/tile should be a whole number from 0 to"},
        BrokenCase{"zones.json", "/works/1/share", "true",
                   "zones.json: /works/1/share should be a number"}));

// Text that is not JSON, or nests without end, stops the start with the file and the place.
TEST(WorldContentText, ParseFaultsNameTheFileAndTheOffset) {
    const std::pair<std::string, std::string> cases[] = {
        {"{\"schoolZones\": [], \"works\": [}", "zones.json: is not valid JSON at offset 30"},
        {std::string(200000, '[') + std::string(200000, ']'), "zones.json: nests deeper than 64"},
        {"{\"schoolZones\": \"\xFF\"}", "zones.json: is not valid UTF-8 at offset 17"},
    };
    for (const auto& [text, message] : cases) {
        haulway::testing::TempFolder folder;
        for (const char* name : WorldContent::FileNames)
            std::filesystem::copy_file(ContentFile::Folder() / "world" / name, folder / name);
        std::ofstream(folder / "zones.json", std::ios::trunc) << text;
        try {
            WorldContent::Load(folder.path());
            ADD_FAILURE() << "no error for " << message;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

}  // namespace

// The arms of a crossing take turns: opposite arms start alike, the arms beside
// them the other way, and each arm's stop waypoint obeys its own arm's light.
TEST_F(WorldContentTest, CrossingArmsStartWithOppositeLights) {
    for (auto& c : tm().citiesPool) {
        const std::string city = c->gameObject().name();
        std::vector<const TrafficLight*> lights;
        for (const char* arm : WorldContent::SideNames) {
            const hw::GameObject* o = c->gameObject().findChild(std::string("Props/Light_") + arm);
            ASSERT_NE(o, nullptr) << city << " " << arm;
            lights.push_back(o->getComponent<TrafficLight>());
            ASSERT_NE(lights.back(), nullptr) << city << " " << arm;
        }
        for (int side = 0; side < 4; ++side) {
            EXPECT_EQ(lights[side]->redLight, lights[(side + 2) % 4]->redLight) << city << side;
            EXPECT_NE(lights[side]->redLight, lights[(side + 1) % 4]->redLight) << city << side;
        }
        std::vector<Waypoint*> nodes;
        c->gameObject().getComponentsInChildren<Waypoint>(nodes, true);
        int stops = 0;
        for (const Waypoint* w : nodes) {
            if (!w->trafficNode) continue;
            ++stops;
            const std::string arm = w->gameObject().name().substr(0, 1);
            EXPECT_EQ(w->trafficLight->name(), "Light_" + arm)
                << city << " " << w->gameObject().name();
        }
        EXPECT_EQ(stops, 4) << city;
    }
}
// Driven straight ahead out of each city from where a new game puts it, the truck
// leaves the road where it bends and goes on over the fields: no tree or house of
// the roads shown around the city stands in its way for its first 400 m.
TEST_F(WorldContentTest, AStraightDriveOutOfEachCityMeetsNoTreeOrHouse) {
    const float clearance = 0.5f * WidestTruck() + 0.3f;
    for (auto& city : tm().citiesPool) {
        tm().JumpTo(*city);
        const hw::Transform& spawn = city->spawnPoint->transform();
        for (Road& road : tm().roads) {
            if (road.startCity() != city.get() && road.finishCity() != city.get()) continue;
            tm().ShowRoad(road.startCity() == city.get() ? *road.tiles.front()
                                                         : *road.tiles.back());
            for (auto& tile : road.tiles)
                for (hw::BoxCollider* box : Solids(*tile))
                    for (float s = 0.f; s < 400.f; s += 0.5f)
                        if (FlatGap(*box, spawn.position() + s * spawn.forward()) < clearance) {
                            ADD_FAILURE() << city->gameObject().name() << ": "
                                          << box->gameObject().path() << " " << s << " m ahead";
                            break;
                        }
        }
    }
}

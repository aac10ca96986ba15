/*
 * Checks how a road piece is moved so that its connector meets the connector of another piece.
 * Both pieces are built with known offsets and headings, their defaults are recorded, and then
 * MoveToConnector is called on one with the other as its target. The checks cover the joint's
 * position and heading, the connector's unchanged place inside its piece, and the lane links made
 * between the two sides.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/world/Connector.h"
#include "tests/game/WorldTestKit.h"

using namespace haulway;
using haulway::testing::HeadingGap;
using Types = Connector::Types;

namespace {

// Two bare pieces with one connector each, the moved one parked at the origin.
class ConnectorTest : public ::testing::Test {
  protected:
    hw::Engine engine;

    // Builds a root at `at` with a connector child, so moving the piece means moving the root
    // while the child keeps its local offset.
    Connector& piece(const std::string& name, Types type, const hw::Vec3& at, float pieceYaw,
                     const hw::Vec3& conLocal, float conYaw) {
        hw::GameObject& root = engine.createObject(name);
        root.transform().setPositionAndRotation(at, hw::math::Euler(0.f, pieceYaw, 0.f));
        hw::GameObject& o = engine.createObject(name + "Con", &root.transform());
        o.transform().setLocalPosition(conLocal);
        o.transform().setLocalEulerAngles({0.f, conYaw, 0.f});
        Connector& c = o.addComponent<Connector>();
        c.type = type;
        for (auto* slot : {&c.rightOut, &c.leftOut, &c.rightIn, &c.leftIn}) {
            hw::GameObject& w = engine.createObject(name + "Node", &root.transform());
            auto& wp = w.addComponent<Waypoint>();
            // The lanes are linked through entry 0 of this list, so it must have room before the
            // move.
            wp.possibleNodes.resize(4);
            *slot = &wp;
        }
        // Comes after the connector is placed, since the recorded local position and rotation are
        // what the test later compares with.
        c.SaveDefaults();
        return c;
    }
};

struct TurnCase {
    Types moved, target;
    bool opposite;
};

class ConnectorTurn : public ConnectorTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ConnectorTurn, LandsOnTheTargetFacingItsWayOrTurnedAround) {
    const TurnCase c = GetParam();
    // The target heads 30 + 15 = 45 degrees. The moved connector sits at 60 inside its piece, so
    // its root must turn to 45 - 60 = -15, or to 165 when the pairing turns it around.
    Connector& t = piece("T", c.target, {100.f, 2.f, -40.f}, 30.f, {3.f, 0.f, 50.f}, 15.f);
    Connector& m = piece("C", c.moved, hw::Vec3(0.f), 0.f, {-4.f, 0.f, 7.f}, 60.f);
    m.MoveToConnector(t);
    EXPECT_LT(glm::length(m.transform().position() - t.transform().position()), 1e-3f);
    const float want = t.transform().eulerAngles().y + (c.opposite ? 180.f : 0.f);
    EXPECT_LT(HeadingGap(m.transform().eulerAngles().y, want), 0.01f);
    // The connector is back at its recorded place inside its piece.
    EXPECT_LT(glm::length(m.transform().localPosition() - m.defLocalPosition), 1e-4f);
    EXPECT_LT(HeadingGap(m.transform().localEulerAngles().y, m.defLocalRotation.y), 0.01f);
    // Both lanes continue on the other side, both ways.
    EXPECT_EQ(m.rightOut->possibleNodes[0].get(), &t.rightIn->gameObject());
    // Right joins right and left joins left, also for the pairings that are turned around.
    EXPECT_EQ(m.leftOut->possibleNodes[0].get(), &t.leftIn->gameObject());
    EXPECT_EQ(t.rightOut->possibleNodes[0].get(), &m.rightIn->gameObject());
    EXPECT_EQ(t.leftOut->possibleNodes[0].get(), &m.leftIn->gameObject());
}

// FRONT and CITY meet turned around in either order; the pairings with REAR take over the target's
// heading.
INSTANTIATE_TEST_SUITE_P(Pairings, ConnectorTurn,
                         ::testing::Values(TurnCase{Types::REAR, Types::CITY, false},
                                           TurnCase{Types::REAR, Types::FRONT, false},
                                           TurnCase{Types::FRONT, Types::REAR, false},
                                           TurnCase{Types::FRONT, Types::CITY, true},
                                           TurnCase{Types::CITY, Types::REAR, false},
                                           TurnCase{Types::CITY, Types::FRONT, true}));

// 350 - 10 reads as a turn of 340 degrees; it must place the piece as a turn of -20 does.
TEST_F(ConnectorTest, ATurnAbove180PlacesLikeTheNegativeTurn) {
    Connector& t = piece("T", Types::FRONT, {5.f, 0.f, 5.f}, 0.f, hw::Vec3(0.f), 350.f);
    Connector& m = piece("C", Types::REAR, hw::Vec3(0.f), 0.f, {0.f, 0.f, 10.f}, 10.f);
    m.MoveToConnector(t);
    hw::Transform& p = *m.transform().parent();
    EXPECT_LT(HeadingGap(p.eulerAngles().y, -20.f), 0.01f);
    // The piece's origin lies 10 m behind the joint along the connector's heading of 350.
    const hw::Vec3 expected =
        hw::Vec3(5.f, 0.f, 5.f) - hw::math::Euler(0.f, -20.f, 0.f) * hw::Vec3(0.f, 0.f, 10.f);
    // Turned by -20 degrees, the 10 m offset becomes about (-3.42, 0, 9.40), so the root belongs
    // near (8.42, 0, -4.40).
    EXPECT_LT(glm::length(p.position() - expected), 1e-3f);
}

}  // namespace

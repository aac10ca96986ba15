// Values that would leave the truck as no number at all, through the console: each is
// refused with the field and its range, the ones within range are taken, and after them
// the truck drives on, finite, and its drive saves.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GameSession.h"

using haulway::testing::GameSession;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

// One console command and the reply it must get. The refusal is searched for as a substring, so a
// row may quote only the telling part of a long message.
struct Row {
    std::string set;      // PATH COMPONENT.FIELD VALUE
    std::string refusal;  // a part of the error; empty: taken
};

TEST(HostilePhysicsConsole, OutOfRangeValuesAreRefusedAndTheTruckStaysANumber) {
    // The object's name holds a space, so the quotes go into the command to keep the path one
    // word.
    const std::string trailer = "\"Runabout/Trailer Tanker\"";
    // The rows run in order in one game, and the taken ones stand last, so their values are what
    // the truck later drives with. Long numbers in the messages are the float nearest to the
    // input: 1e20 becomes 100000002004087734272. 1e39 is past the largest float, about 3.4e38, and
    // fails as too large for the field, while 3e38 still fits and fails on the range instead.
    const std::vector<Row> rows = {
        {"Runabout Rigidbody.velocity [1e20,0,0]",
         "Rigidbody.velocity: the value has a length of 100000002004087734272, more than the "
         "most allowed 100"},
        {"Runabout Rigidbody.angularVelocity [1e30,0,0]",
         "Rigidbody.angularVelocity: the value has a length of"},
        {"Runabout Rigidbody.velocity [1e39,0,0]",
         "Rigidbody.velocity[0]: 1e+39 is too large for the field"},
        {"Runabout Rigidbody.velocity NaN", "expected [x, y, z]"},
        {"Runabout Rigidbody.mass 1e-40", "Rigidbody.mass: the value is"},
        {"Runabout Rigidbody.mass 0", "below the least allowed 1"},
        {"Runabout Rigidbody.mass -5", "below the least allowed 1"},
        {"Runabout Rigidbody.mass 1e9",
         "Rigidbody.mass: the value is 1e+09, above the most allowed 1e+05"},
        {"Runabout/Body BoxCollider.size [0,1,1]", "BoxCollider.size: the value holds 0 at 0"},
        {"Runabout/Body BoxCollider.center [1e5,0,0]", "above the most allowed 10000"},
        {trailer + " HingeJoint.axis [0,0,0]", "is the zero vector, not a direction"},
        {trailer + " HingeJoint.minAngle 1e30", "above the most allowed 180"},
        {trailer + " HingeJoint.tiltLimit -1", "below the least allowed 0"},
        {"Runabout VehicleController.suspensionDamping 1e30",
         "VehicleController.suspensionDamping is 1.0000000150474662e+30, above the most allowed "
         "10"},
        {"Runabout VehicleController.engineTorque 3e38", "above the most allowed 1e+06"},
        // Within range: taken.
        {"Runabout Rigidbody.velocity [0,0,20]", ""},
        {"Runabout Rigidbody.angularVelocity [0,1,0]", ""},
        {"Runabout Rigidbody.mass 7000", ""},
        {"Runabout/Body BoxCollider.center [0,1.5,0]", ""},
        {"Runabout VehicleController.engineTorque 5000", ""},
    };
    TempFolder work;
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the game starts.
    std::ofstream(work / "settings.json") << R"({"FirstRun": 0})";
    GameSession game("--data-dir " + work.path().string(), work);
    ASSERT_EQ(game.send("scene Game")["scene"], "Game");
    game.send("frames 30");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        const json reply = game.send("set " + row.set);
        if (row.refusal.empty()) {
            EXPECT_TRUE(reply.contains("value")) << reply.dump();
        } else {
            // Stops the test here, since reading a missing key from a const json is undefined.
            ASSERT_TRUE(reply.contains("error")) << reply.dump();
            EXPECT_NE(reply["error"].get<std::string>().find(row.refusal), std::string::npos)
                << reply.dump();
        }
    }
    game.send("input steer 0.3 throttle 1 brake 0");
    game.send("wait 5");
    const json truck = game.send("dump")["truck"];
    // JSON has no NaN or infinity, and a broken coordinate can arrive as null, so the type is
    // tested before get, which would throw on it.
    for (const auto& x : truck["position"])
        EXPECT_TRUE(x.is_number() && std::isfinite(x.get<double>())) << truck.dump();
    // A rescued truck could also end at a finite position, so the count must still be zero.
    EXPECT_EQ(game.send("get TruckRescue TruckRescue.rescues")["value"], 0);
    // A save that fails answers with an error in place of a result.
    EXPECT_TRUE(game.send("call - GameMaster.SaveDrive").contains("result"));
}

}  // namespace

/*
 * Starts the game on a copy of the assets in which one file has been damaged, and expects it to
 * stop with exit code 1 and a message naming the file and the place in it. Each case either
 * replaces one JSON value or overwrites a whole file. The copy is handed over through an
 * environment variable, which has to be set before the game starts and cleared after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/GameRun.h"

using haulway::testing::RunGame;
using haulway::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// A copy of the content with one file changed.
struct BrokenContent {
    const char* file;     // below assets/
    const char* pointer;  // the value to change; empty: the whole file is `value`
    // JSON text when there is a pointer, so a string needs its own quotes: "\"\"" is the empty
    // text and true is a boolean. Without a pointer it is written as it stands and need not be
    // valid JSON.
    std::string value;
    const char* message;  // the start of the expected message
};

class ContentErrors : public ::testing::TestWithParam<BrokenContent> {};

TEST_P(ContentErrors, StopTheStartNamingTheFileAndThePath) {
    const BrokenContent& c = GetParam();
    TempFolder work;
    const fs::path assets = work / "assets";
    // A full copy for each case, so the real assets stay as they are and one case's damage does
    // not reach the next.
    fs::copy(fs::path(haulway::testing::SourceDir()) / "assets", assets,
             fs::copy_options::recursive);
    if (*c.pointer) {
        std::ifstream in(assets / c.file);
        nlohmann::json j = nlohmann::json::parse(in);
        // A key that does not exist would be added here without complaint, so a mistyped pointer
        // shows only as a missing error message later on.
        j[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
        std::ofstream(assets / c.file, std::ios::trunc) << j.dump(2);
    } else {
        std::ofstream(assets / c.file, std::ios::trunc) << c.value;
    }
    ::setenv("HAULWAY_ASSETS", assets.c_str(), 1);
    auto run = RunGame("frames 1\n", "--data-dir " + (work / "data").string(), work);
    ::unsetenv("HAULWAY_ASSETS");
    EXPECT_EQ(run.exitCode, 1) << run.stderrText;
    EXPECT_NE(run.stderrText.find(std::string("haulway: ") + c.message), std::string::npos)
        << run.stderrText;
    // No reply at all means the start failed before "frames 1" was carried out.
    EXPECT_TRUE(run.replies.empty());
}

// In the nesting case the brackets at offsets 0 to 63 open levels 1 to 64, so the one at offset 64
// is the first too deep. The reader has to stop there, not go down all 200000.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentErrors,
    ::testing::Values(BrokenContent{"trucks.json", "/trucksContent/1/model", "true",
                                    "trucks.json: /trucksContent/1/model should be a text"},
                      BrokenContent{"gamedata.json", "/currentMission", "1e300",
                                    "gamedata.json: /currentMission 1e+300 does not fit the field"},
                      BrokenContent{"gamedata.json", "/trucksData/0/name", "\"\"",
                                    "gamedata.json: /trucksData/0/name is empty"},
                      BrokenContent{
                          "truckmodels.json", "/trailers/2/mass", "1e300",
                          "truckmodels.json: /trailers/2/mass should be a number from 100 to"},
                      BrokenContent{"upgrades.json", "/upgPrices/3", "-1",
                                    "upgrades.json: /upgPrices/3 should be a whole number from 0"},
                      BrokenContent{"world/zones.json", "", std::string(200000, '['),
                                    "zones.json: nests deeper than 64 levels at offset 64"},
                      BrokenContent{"world/zones.json", "/works/0/road", "\"NOWHERE\"",
                                    "zones.json: /works/0/road 'NOWHERE' is not a road"}));

}  // namespace

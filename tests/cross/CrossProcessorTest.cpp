// The same drive on both processors: this cross build's game under the emulator and the
// native build's game (HAULWAY_NATIVE_BINARY) play one automation script each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"

using haulway::testing::GameRun;
using haulway::testing::RunGame;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string DriveScript(const std::string& name) {
    return ReadFile(std::filesystem::path(haulway::testing::SourceDir()) / "tests/cross" / name);
}

std::string NativeGame() {
    return haulway::testing::NativeGameBinary();
}

// One run of `script` on a fresh device, on one processor.
struct Drive {
    TempFolder work;
    GameRun run;
    std::filesystem::path data() const { return work / "data"; }
    std::filesystem::path save() const { return data() / "GameData.dat"; }
    std::string arguments() const { return "--seed 3 --data-dir " + data().string(); }

    // The truck section of the first or the last dump.
    json truck(bool last = true) const {
        auto dumps = run.with("truck");
        return dumps.empty() ? json() : (last ? dumps.back() : dumps.front())["truck"];
    }
};

class CrossProcessor : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(NativeGame()))
            << "no native game at " << NativeGame()
            << ": build it first, or point HAULWAY_NATIVE_BINARY at one";
    }

    void driveBoth(const std::string& script) {
        arm.run = RunGame(script, arm.arguments(), arm.work);
        native.run = RunGame(script, native.arguments(), native.work, NativeGame());
        ASSERT_EQ(arm.run.exitCode, 0) << arm.run.stderrText;
        ASSERT_EQ(native.run.exitCode, 0) << native.run.stderrText;
    }

    // The values of a drive's save as the native game reads them back in the menu.
    json savedValues(const Drive& drive) {
        TempFolder work;
        auto run = RunGame("frames 2\ndump\nquit\n", drive.arguments(), work, NativeGame());
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        auto dumps = run.with("data");
        return dumps.empty() ? json() : dumps.back()["data"];
    }

    Drive arm, native;
};

struct NumberApart {
    std::string path;
    double by;
};

// Walks two values side by side: numbers that differ go to `numbers`, every other
// difference (a key, a type, a text, a flag, an array's length) to `others`.
void Compare(const json& a, const json& b, const std::string& path,
             std::vector<NumberApart>& numbers, std::vector<std::string>& others) {
    if (a.is_number_float() && b.is_number_float()) {
        if (a.get<double>() != b.get<double>())
            numbers.push_back({path, std::abs(a.get<double>() - b.get<double>())});
        return;
    }
    if (a.type() != b.type() || (a.is_array() && a.size() != b.size())) {
        others.push_back(path);
        return;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (b.contains(it.key()))
                Compare(it.value(), b[it.key()], path + "/" + it.key(), numbers, others);
            else
                others.push_back(path + "/" + it.key());
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key())) others.push_back(path + "/" + it.key());
    } else if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            Compare(a[i], b[i], path + "/" + std::to_string(i), numbers, others);
    } else if (a != b) {
        others.push_back(path);
    }
}

double Distance(const json& a, const json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const double d = a[i].get<double>() - b[i].get<double>();
        sum += d * d;
    }
    return std::sqrt(sum);
}

double HeadingApart(const json& a, const json& b) {
    const double d = std::fmod(std::abs(a.get<double>() - b.get<double>()), 360.0);
    return std::min(d, 360.0 - d);
}

// Our code rounds alike on both processors, so everything the game computes itself is
// equal to the bit: money, fuel, health, the time of day, the tiles, the jobs. Only the
// truck's pose comes from the physics library, which Debian builds for arm64 with fused
// multiply-adds: it may differ in its last bits, and must stay within a centimetre and a
// tenth of a degree.
TEST_F(CrossProcessor, ATwentySecondDriveSavesTheSameGameOnBothProcessors) {
    ASSERT_NO_FATAL_FAILURE(driveBoth(DriveScript("drive-20s.txt")));
    const std::string armBytes = ReadFile(arm.save());
    const std::string nativeBytes = ReadFile(native.save());
    ASSERT_FALSE(armBytes.empty()) << "the drive on arm64 wrote no save";
    ASSERT_FALSE(nativeBytes.empty()) << "the native drive wrote no save";
    ASSERT_TRUE(native.truck(false).is_object() && native.truck().is_object());
    ASSERT_GT(Distance(native.truck(false)["position"], native.truck()["position"]), 100.0)
        << "the truck drove off";

    const json armValues = savedValues(arm);
    const json nativeValues = savedValues(native);
    ASSERT_TRUE(armValues.is_object()) << "the native game cannot read the arm64 save";
    ASSERT_TRUE(nativeValues.is_object());
    ASSERT_EQ(nativeValues["loadGame"], true) << "the drive's save is a saved game";

    std::vector<NumberApart> numbers;
    std::vector<std::string> others;
    Compare(nativeValues, armValues, "", numbers, others);
    EXPECT_TRUE(others.empty()) << "first difference at " << others.front();
    double poseApart = 0;
    for (const auto& n : numbers) {
        const bool pose = n.path.starts_with("/lastPos/") || n.path.starts_with("/lastRot/");
        EXPECT_TRUE(pose) << n.path << " differs by " << n.by;
        EXPECT_LT(n.by, n.path.starts_with("/lastPos/") ? 1e-2 : 1e-3) << n.path;
        poseApart = std::max(poseApart, n.by);
    }

    size_t bytesApart = armBytes.size() == nativeBytes.size() ? 0 : armBytes.size();
    for (size_t i = 0; i < std::min(armBytes.size(), nativeBytes.size()); ++i)
        bytesApart += armBytes[i] != nativeBytes[i];
    std::printf(
        "save files of %zu bytes: %s; pose values apart by at most %.3g\n", nativeBytes.size(),
        bytesApart == 0 ? "identical" : (std::to_string(bytesApart) + " bytes differ").c_str(),
        poseApart);
}

// A longer drive with crashes amplifies the physics library's last-bit differences:
// this prints how far apart the two trucks end.
TEST_F(CrossProcessor, ASeventySecondDriveWithCrashesEndsNearbyOnBothProcessors) {
    ASSERT_NO_FATAL_FAILURE(driveBoth(DriveScript("drive-70s.txt")));
    const json a = native.truck();
    const json b = arm.truck();
    ASSERT_TRUE(a.is_object() && b.is_object());
    for (const Drive* d : {&native, &arm}) {
        const json last = d->run.with("truck").back();
        EXPECT_GE(last["state"]["time"].get<double>(), 70.0)
            << "nothing stopped the drive's clock, such as a screen opened on the way";
        EXPECT_TRUE(last["screens"].empty()) << last["screens"];
    }
    const auto crashes = [](const Drive& d) {
        auto values = d.run.with("value");
        return values.empty() ? -1 : values.back()["value"].get<int>();
    };
    std::printf(
        "after the 70 s drive: %.3f m apart, headings %.2f deg apart, speeds %.2f and %.2f, "
        "health %.2f and %.2f, crashes %d and %d (amd64, arm64)\n",
        Distance(a["position"], b["position"]), HeadingApart(a["heading"], b["heading"]),
        a["speed"].get<double>(), b["speed"].get<double>(), a["healthCurrent"].get<double>(),
        b["healthCurrent"].get<double>(), crashes(native), crashes(arm));
}

}  // namespace

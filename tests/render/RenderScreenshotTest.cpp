#include <gtest/gtest.h>
#include <stb_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/Launcher.h"

// Runs the real game in a window (under Xvfb or SDL's offscreen driver) and
// looks at the pictures it writes.
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Mean colour of a rectangle given in fractions of the picture.
    std::array<double, 3> mean(double x0, double y0, double x1, double y1) const {
        std::array<double, 3> sum{0, 0, 0};
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++n)
                for (int c = 0; c < 3; ++c)
                    sum[c] += rgb[(static_cast<size_t>(y) * width + x) * 3 + c];
        for (auto& s : sum)
            s /= n > 0 ? n : 1;
        return sum;
    }
    // Pixels within `tolerance` (per channel) of `colour` inside a rectangle in pixels.
    int count(std::array<int, 3> colour, int tolerance, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                bool near = true;
                for (int c = 0; c < 3; ++c)
                    near = near && std::abs(p[c] - colour[c]) <= tolerance;
                n += near;
            }
        return n;
    }
    size_t distinctColours() const {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 7)
            seen.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        return seen.size();
    }
};

Picture load(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

class RenderScreenshots : public ::testing::Test {
  protected:
    fs::path dir =
        fs::temp_directory_path() /
        ("haulway-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::string& args, const std::string& size = "--width 640 --height 360") {
        const std::string cmd = haulway::testing::GameCommand() + " --data-dir " +
                                (dir / "data").string() + " " + size + " " + args + " > " +
                                (dir / "out.txt").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    Picture shoot(const std::string& scene, const std::string& size = "--width 640 --height 360") {
        const fs::path file = dir / (scene + ".png");
        EXPECT_EQ(run("--scene " + scene + " --frames 20 --screenshot " + file.string(), size), 0)
            << output();
        return load(file);
    }
};

TEST_F(RenderScreenshots, DayAndNightAreDrawnWithDifferentSkies) {
    const Picture day = shoot("RenderTest");
    const Picture night = shoot("RenderTestNight");
    ASSERT_EQ(day.width, 640);
    ASSERT_EQ(day.height, 360);
    ASSERT_EQ(night.width, 640);

    // Not blank: a scene of roads, buildings and trees has many colours.
    EXPECT_GT(day.distinctColours(), 200u);
    EXPECT_GT(night.distinctColours(), 50u);

    // The sky is the top right of the view; blue by day, dark at night.
    const auto daySky = day.mean(0.7, 0.0, 0.95, 0.12);
    const auto nightSky = night.mean(0.7, 0.0, 0.95, 0.12);
    EXPECT_GT(daySky[2], 150.0);
    EXPECT_GT(daySky[2], daySky[0]);
    EXPECT_LT(nightSky[0] + nightSky[1] + nightSky[2], 120.0);
    EXPECT_GT(daySky[2] - nightSky[2], 80.0);

    // The road under the camera is grey asphalt by day, darker at night.
    const auto dayRoad = day.mean(0.3, 0.9, 0.4, 1.0);
    const auto nightRoad = night.mean(0.3, 0.9, 0.4, 1.0);
    EXPECT_NEAR(dayRoad[0], dayRoad[2], 25.0);
    EXPECT_LT(nightRoad[0] + nightRoad[1] + nightRoad[2], dayRoad[0] + dayRoad[1] + dayRoad[2]);
}

// The UiTest canvas (1920 x 1080 units) at 960 x 540 pixels: half a unit per pixel.
TEST_F(RenderScreenshots, TheUiIsDrawnWhereItsAnchorsPutIt) {
    const Picture p = shoot("UiTest", "--width 960 --height 540");
    ASSERT_EQ(p.width, 960);
    ASSERT_EQ(p.height, 540);
    const std::array<int, 3> yellow{255, 217, 25}, bar{230, 76, 25}, backdrop{25, 51, 76};

    // The label "UI TEST" (top-left anchor, at 40,40 size 480x80 units) is drawn
    // inside its rectangle, and nothing of its colour is anywhere else.
    const int inside = p.count(yellow, 40, 20, 20, 260, 60);
    const int everywhere = p.count(yellow, 40, 0, 0, 960, 540);
    EXPECT_GT(inside, 200);
    EXPECT_LE(everywhere - inside, 4);
    // Left-aligned and centred vertically: glyphs start near the left edge, none in the right half.
    EXPECT_GT(p.count(yellow, 40, 20, 20, 60, 60), 20);
    EXPECT_EQ(p.count(yellow, 40, 140, 20, 260, 60), 0);

    // The fuel bar (top-right, 400x40 units at -40,40) is filled to half from the left.
    const int barLeft = p.count(bar, 12, 742, 22, 838, 38);
    const int barRight = p.count(bar, 12, 842, 22, 938, 38);
    EXPECT_GT(barLeft, 96 * 16 * 9 / 10);
    EXPECT_EQ(barRight, 0);
    EXPECT_GT(p.count(backdrop, 12, 842, 22, 938, 38), 96 * 16 * 9 / 10);

    // The Play button (centre, 360x120 units) is green with its black caption on it.
    EXPECT_GT(p.count({51, 204, 76}, 30, 390, 240, 570, 300), 2000);
    EXPECT_GT(p.count({0, 0, 0}, 30, 430, 255, 530, 285), 100);
    EXPECT_EQ(p.count({0, 0, 0}, 30, 0, 100, 960, 230), 0);
}

TEST_F(RenderScreenshots, TheConsoleTakesAScreenshotOfTheNextFrame) {
    const fs::path script = dir / "shot.txt", file = dir / "console.png";
    std::ofstream(script) << "frames 5\nscreenshot " << file.string() << "\nquit\n";
    EXPECT_EQ(run("--scene RenderTest --script " + script.string()), 0) << output();
    EXPECT_NE(output().find("\"screenshot\""), std::string::npos) << output();
    const Picture p = load(file);
    EXPECT_EQ(p.width, 640);
    EXPECT_GT(p.distinctColours(), 200u);
}

// The console's `profile` gives the renderer's figures per frame since the last one, by
// pass; --report-fps prints them at the end of a scripted run too.
TEST_F(RenderScreenshots, TheProfileTellsEachPassOfTheFramesSinceTheLastOne) {
    const fs::path script = dir / "profile.txt";
    std::ofstream(script) << "frames 3\nprofile\nframes 12\nprofile\nquit\n";
    ASSERT_EQ(run("--scene RenderTest --report-fps --script " + script.string()), 0) << output();
    std::vector<nlohmann::json> profiles;
    std::istringstream lines(output());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"profile\"", 0) == 0) profiles.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(profiles.size(), 2u) << output();
    const nlohmann::json& p = profiles[1]["profile"];
    EXPECT_EQ(p["frames"], 12);
    std::vector<std::string> names;
    for (const auto& pass : p["passes"]) {
        names.push_back(pass["name"]);
        EXPECT_GE(pass["cpuMs"].get<double>(), 0.0) << pass;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"prepare", "lights", "opaque", "decals", "ui", "present"}));
    const auto& opaque = p["passes"][2];
    EXPECT_GT(opaque["draws"].get<double>(), 0.0);
    EXPECT_GT(opaque["triangles"].get<double>(), opaque["draws"].get<double>());
    EXPECT_GT(opaque["stateChanges"].get<double>(), 0.0);
    EXPECT_GT(p["cpuMs"].get<double>(), 0.0);
    // The report at the end counts every frame drawn.
    EXPECT_NE(output().find("fps: "), std::string::npos) << output();
    EXPECT_NE(output().find("renderer per frame over 15 frames"), std::string::npos) << output();
}

// At night the truck's dipped beam lights the road ahead of it, and the full beam further.
TEST_F(RenderScreenshots, HeadlightsLightTheRoadAheadAtNight) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << R"({"FirstRun": 0})";
    const fs::path script = dir / "night.txt";
    std::ofstream(script)
        << "frames 5\nclick Menu/Cities/LYON\nframes 30\n"
           "set - TrafficManager._spawnTimer 100000\n"
           "set DayNight DayNight.toDay false\nset DayNight DayNight.colorTimer 5\n"
           "frames 5\nscreenshot "
        << (dir / "off.png").string() << "\nclick HUD/LightButton\nframes 3\nscreenshot "
        << (dir / "low.png").string() << "\nclick HUD/LightButton\nframes 3\nscreenshot "
        << (dir / "high.png").string() << "\nquit\n";
    ASSERT_EQ(run("--script " + script.string()), 0) << output();
    const Picture off = load(dir / "off.png"), low = load(dir / "low.png"),
                  high = load(dir / "high.png");
    ASSERT_EQ(off.width, 640);
    auto sum = [](const std::array<double, 3>& c) { return c[0] + c[1] + c[2]; };
    // The road just ahead of the truck, and far ahead towards the horizon.
    const double nearOff = sum(off.mean(0.42, 0.44, 0.58, 0.5)),
                 nearLow = sum(low.mean(0.42, 0.44, 0.58, 0.5));
    const double farLow = sum(low.mean(0.45, 0.37, 0.55, 0.4)),
                 farHigh = sum(high.mean(0.45, 0.37, 0.55, 0.4));
    EXPECT_GT(nearLow, 1.5 * nearOff + 20.0) << nearOff << " " << nearLow;
    EXPECT_GT(farHigh, 1.3 * farLow + 10.0) << farLow << " " << farHigh;
}

TEST_F(RenderScreenshots, AnUnwritableScreenshotPathFailsCleanly) {
    const std::string bad = (dir / "no-such-folder" / "x.png").string();
    EXPECT_EQ(run("--scene RenderTest --frames 3 --screenshot " + bad), 4) << output();
    EXPECT_NE(output().find("cannot write"), std::string::npos) << output();
}

}  // namespace

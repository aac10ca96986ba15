#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/DisplayOptions.h"
#include "app/RunReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "render/FrameProfile.h"

namespace hw::render {
class Display;
}
namespace hw::platform_sdl {
class SdlInputBridge;
}

namespace haulway {

class DriveLog;

// One run of the game: the engine context with the game registered, the first
// scene loaded, and the loop that steps it (headless, in a window, or driven
// by a script).
class GameApp {
  public:
    explicit GameApp(const AppOptions& options, const DisplayOptions& display = {});
    ~GameApp();

    hw::Engine& engine() { return *engine_; }
    // Runs to the end; returns the process exit code.
    int run(std::istream* script, std::ostream& out);

    // True once the frame or time budget of the options is used up, or the window closed.
    bool budgetSpent() const;
    // Steps one frame: headless at 1/60 s; with a window it also takes the
    // window's events, draws and swaps.
    void stepFrame();
    static constexpr double HeadlessFrame = 1.0 / 60.0;

    bool hasWindow() const { return display_ != nullptr; }
    // What the system does to the game, from the window or the console: the close
    // button (the game may hold it off to ask the player first; true when it ends), and
    // going to the background and coming back.
    bool requestClose();
    void sendToBackground(bool background);
    // Writes a PNG of the next frame that is drawn. False (and nothing happens)
    // without a window. `done` runs once the file is written or has failed.
    bool requestScreenshot(const std::string& path,
                           std::function<void(bool ok, const std::string& path)> done = {});

    // The renderer's figures per frame since the last restart (or the start), and a new
    // count from here when `restart`; nothing without a window.
    std::optional<hw::render::FrameProfile> frameProfile(bool restart);

  private:
    int runScenes(std::istream* script, std::ostream& out);
    void openWindow();
    void reportFps(std::ostream& out) const;
    // Waits until the next fixed frame is due on the wall clock (--realtime).
    void keepPace();
    // Steps the engine, timing the game update for the report.
    void stepEngine(double seconds);
    // The demo's and the report's start, after the first scene is loaded.
    void startDemo(std::ostream& out);
    // The demo's summary and the report, once the run is over.
    int finishRun(std::ostream& out, int code);

    AppOptions options_;
    DisplayOptions displayOptions_;
    std::unique_ptr<hw::Engine> engine_;
    std::unique_ptr<hw::render::Display> display_;
    std::unique_ptr<hw::platform_sdl::SdlInputBridge> input_;
    bool realTime_ = false;  // windowed play uses the real frame time; scripts and budgets do not
    bool closed_ = false;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::chrono::steady_clock::time_point loopStart_{};
    std::chrono::steady_clock::time_point paceNext_{};
    int64_t framesDrawn_ = 0;
    RunReport report_;
    hw::Handle<DriveLog> driveLog_;
    std::chrono::steady_clock::time_point runStart_{};
    std::filesystem::path demoFolder_;  // a fresh data folder of the demo's own
};

}  // namespace haulway

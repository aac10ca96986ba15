/*
 * Carries one run from engine set-up to exit code. The constructor builds the engine with its
 * platform, window and audio; run() then registers the game, loads the first scene and hands over
 * to either a script or the frame loop. A frame of that loop goes through stepFrame, which picks
 * the time step, and stepEngine, which times the update when a report is wanted. A null display_
 * is what marks the run as headless, so frames, screenshots and figures branch on it. Once the
 * scene is loaded, each normal return passes through finishRun.
 */
#include "app/GameApp.h"

#include <csignal>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <thread>

#include "app/AutomationConsole.h"
#include "engine/ads/AdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Platform.h"
#include "engine/scene/RenderSettings.h"
#include "game/SceneCatalog.h"
#include "game/ads/Deployment.h"
#include "game/base/ContentFile.h"
#include "game/career/CareerDemo.h"
#include "game/career/DriveLog.h"
#include "platform_sdl/SdlInputBridge.h"
#include "platform_sdl/SdlMixerBackend.h"
#include "render/Display.h"

namespace haulway {
namespace {

// The signal handler only stores this flag, since little else may be done inside one; budgetSpent
// reads it between frames, so a frame under way is finished first.
volatile std::sig_atomic_t g_stopRequested = 0;
void requestStop(int) {
    g_stopRequested = 1;
}

// A failed SDL open falls through to the silent backend, so the caller gets a backend in either
// case.
std::unique_ptr<hw::AudioBackend> makeAudioBackend(bool headless) {
    if (!headless)
        if (auto sdl = hw::platform_sdl::SdlMixerBackend::Open()) return sdl;
    return std::make_unique<hw::SilentAudioBackend>();
}

}  // namespace

// The order matters: the seed comes before the systems, the platform before the window (openWindow
// asks it for the data folder), and the window before the audio, whose backend depends on
// display_.
GameApp::GameApp(const AppOptions& options, const DisplayOptions& display)
    : options_(options), displayOptions_(display), engine_(std::make_unique<hw::Engine>()) {
    if (options_.demo) {
        options_.scene = "Game";
        if (options_.dataDir.empty()) {
            // A career from nothing: a data folder of its own, gone when the run ends.
            std::string pattern =
                (std::filesystem::temp_directory_path() / "haulway-demo-XXXXXX").string();
            // mkdtemp writes the folder's real name over the X's in place, so pattern is only
            // worth keeping after it succeeds. demoFolder_ stays empty when --data-dir was given,
            // and the destructor then deletes nothing.
            if (::mkdtemp(pattern.data())) demoFolder_ = pattern;
            options_.dataDir = demoFolder_.string();
        }
    }
    if (options_.seed) engine_->random().seed(*options_.seed);
    engine_->addSystem(std::make_unique<hw::Platform>(options_.dataDir));
    // The demo's truck goes straight out: the first drive's screens are for a person.
    if (options_.demo) hw::Platform::Of(*engine_).settings().set("FirstRun", 0);
    hw::RenderSettings::Of(*engine_);
    if (!options_.headless) openWindow();
    // Tests display_ and not options_.headless, so a run whose window failed to open is silent
    // too.
    engine_->addSystem(std::make_unique<hw::AudioSystem>(*engine_, makeAudioBackend(!display_)));
}

GameApp::~GameApp() {
    // The game hears that it ends while its scene still stands (a drive saves itself).
    engine_->applicationQuit();
    // Objects (and their audio sources) go before the audio and the window.
    engine_.reset();
    input_.reset();
    display_.reset();
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!demoFolder_.empty()) std::filesystem::remove_all(demoFolder_, ignored);
}

// Without a report the engine is stepped with no clock reads or log access. With one, only the
// step itself lies between the two clock reads, so drawing and pacing are not counted.
void GameApp::stepEngine(double seconds) {
    if (options_.report.empty()) {
        engine_->step(seconds);
        return;
    }
    if (!driveLog_) driveLog_ = &DriveLog::Of(*engine_);
    DriveLog& log = *driveLog_;
    // Cleared before the step, so the notes handed to the report belong to this frame alone.
    log.clearFrameNotes();
    const auto t0 = std::chrono::steady_clock::now();
    engine_->step(seconds);
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    report_.frame(micros, log.frameNotes(), engine_->time().time);
}

void GameApp::startDemo(std::ostream& out) {
    runStart_ = std::chrono::steady_clock::now();
    if (!options_.report.empty() || options_.demo) DriveLog::Of(*engine_);
    if (!options_.demo) return;
    // The callback keeps a reference to out, so the stream must outlive the log's last line, which
    // may come as late as the quit in the destructor. std::endl flushes, so each line shows as it
    // happens.
    DriveLog::Of(*engine_).onLine = [&out](const std::string& line) { out << line << std::endl; };
    CareerDemo::Of(*engine_);
    out << "The career demo: the autopilot drives a new career, job after job" << std::endl;
}

// Takes the exit code so far and returns the final one. The wall time counts from startDemo, so
// loading the first scene is not in it.
int GameApp::finishRun(std::ostream& out, int code) {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart_).count();
    if (options_.demo)
        out << "[" << DriveLog::Of(*engine_).clock() << "] " << CareerDemo::Of(*engine_).summary()
            << std::endl;
    // Stays null without a window, and the report then has no "render" entry.
    hw::Json render = nullptr;
    if (display_)
        render = display_->renderer()
                     .profiler()
                     .profile(hw::render::FrameProfiler::Span::WholeRun)
                     .toJson();
    // write() stands before the code test, so a run that already failed still gets its report.
    // Code 4 replaces only 0 and never hides an earlier failure.
    if (!options_.report.empty() && !report_.write(options_.report, *engine_, wall, render) &&
        code == 0)
        code = 4;
    return code;
}

// On failure display_ and input_ both stay null and the run goes on headless.
void GameApp::openWindow() {
    hw::render::WindowOptions w;
    w.width = displayOptions_.width;
    w.height = displayOptions_.height;
    w.fullscreen = displayOptions_.fullscreen;
    w.preferGles = displayOptions_.gles;
    w.vsync = displayOptions_.vsync;
    const hw::DataFolder& data = hw::Platform::Of(*engine_).dataFolder();
    if (data.ensureExists()) w.shaderCache = data.path() / "ShaderCache.bin";
    display_ = hw::render::Display::Open(w);
    if (!display_) {
        hw::Log::Warning("No window could be opened; running headless");
        return;
    }
    input_ = std::make_unique<hw::platform_sdl::SdlInputBridge>(*engine_);
    // The handler uses input_ without a test, so the bridge has to exist before the first poll.
    display_->events().setForward([this](const SDL_Event& e) { input_->handle(e); });
}

bool GameApp::budgetSpent() const {
    const auto& t = engine_->time();
    if (options_.frames && t.frameCount >= *options_.frames) return true;
    // Summed steps of 1/60 s can end a hair below a round number; the 1e-9 keeps --seconds 1 from
    // running a 61st frame because of it.
    if (options_.seconds && t.unscaledTime + 1e-9 >= *options_.seconds) return true;
    return closed_ || engine_->quitRequested() || g_stopRequested != 0;
}

// A refusal leaves closed_ as it was, and once set it is not cleared, so a later call returns true
// even if the game then objects.
bool GameApp::requestClose() {
    if (engine_->applicationWantsToQuit()) closed_ = true;
    return closed_;
}

void GameApp::sendToBackground(bool background) {
    engine_->applicationPaused(background);
}

bool GameApp::requestScreenshot(const std::string& path,
                                std::function<void(bool, const std::string&)> done) {
    // Here done is dropped without being called; the false result is the caller's only answer.
    if (!display_) return false;
    display_->requestScreenshot(path, std::move(done));
    return true;
}

void GameApp::keepPace() {
    // Fixed frames of 1/60 s kept to the wall clock, so that servers and people keep up.
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(HeadlessFrame));
    const auto now = std::chrono::steady_clock::now();
    // The first call starts the schedule at now. A 30 ms frame is about 13 ms late, so the sleep
    // returns at once and the next frames catch up. A 100 ms stall is about 83 ms late, over the
    // limit of 4 frames (67 ms), so the schedule restarts and the lost time is not made up.
    if (paceNext_ == std::chrono::steady_clock::time_point{} || now - paceNext_ > 4 * frame)
        paceNext_ = now;
    std::this_thread::sleep_until(paceNext_);
    paceNext_ += frame;
}

// Headless frames last 1/60 s of game time however long they take. Windowed ones do too, unless
// realTime_ is set, when they last as long as the previous frame did.
void GameApp::stepFrame() {
    if (options_.realTime && !realTime_) keepPace();
    if (!display_) {
        stepEngine(HeadlessFrame);
        return;
    }
    int dw = 0, dh = 0, ww = 0, wh = 0;
    display_->window().drawableSize(dw, dh);
    display_->window().windowSize(ww, wh);
    // Set before the poll, so that the events it forwards meet the current window and drawable
    // sizes.
    input_->setSizes(dw, dh, ww, wh);
    const auto events = display_->pollEvents();
    // The game may refuse. Even when it agrees, this frame is still stepped and drawn, and the
    // loop ends at its next budget check.
    if (events.quit) requestClose();
    if (events.background) sendToBackground(true);
    if (events.foreground) sendToBackground(false);
    double dt = HeadlessFrame;
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier one to measure from, as lastFrame_ is still the clock's
    // epoch, so it takes the fixed step.
    if (realTime_ && framesDrawn_ > 0) dt = std::chrono::duration<double>(now - lastFrame_).count();
    if (framesDrawn_ == 0) loopStart_ = now;
    lastFrame_ = now;
    stepEngine(dt);
    display_->present(*engine_);
    ++framesDrawn_;
}

std::optional<hw::render::FrameProfile> GameApp::frameProfile(bool restart) {
    if (!display_) return std::nullopt;
    hw::render::FrameProfiler& profiler = display_->renderer().profiler();
    // Taken before the restart, which would otherwise leave nothing to return.
    hw::render::FrameProfile p = profiler.profile();
    if (restart) profiler.restart();
    return p;
}

void GameApp::reportFps(std::ostream& out) const {
    if (!display_) {
        out << "fps: no window (headless run)\n";
        return;
    }
    // loopStart_ is set by the first windowed frame, so loading is left out: 600 frames in 10 s
    // print 60.0.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart_).count();
    int w = 0, h = 0;
    display_->window().drawableSize(w, h);
    out << std::fixed << std::setprecision(1)
        << "fps: " << (seconds > 0 ? framesDrawn_ / seconds : 0.0) << " (" << framesDrawn_
        << " frames in " << std::setprecision(2) << seconds << " s at " << w << "x" << h
        << ", scene " << engine_->sceneName()
        << "); renderer: " << display_->window().rendererName() << "; "
        << display_->window().versionName() << "\n"
        << display_->renderer()
               .profiler()
               .profile(hw::render::FrameProfiler::Span::WholeRun)
               .toText();
}

// A ContentError thrown while loading or in a later frame ends the run with code 1, without the
// summary or report of finishRun.
int GameApp::run(std::istream* script, std::ostream& out) {
    try {
        return runScenes(script, out);
    } catch (const ContentError& e) {
        std::cerr << "haulway: " << e.what() << "\n";
        return 1;
    }
}

int GameApp::runScenes(std::istream* script, std::ostream& out) {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // Registration comes before the hasScene test below, which looks up the scene by name.
    RegisterGame(*engine_, Deployment::Read(options_.deployment.empty()
                                                ? Deployment::DefaultFile()
                                                : std::filesystem::path(options_.deployment)));
    if (options_.network) hw::NetworkReachability::Of(*engine_).force(*options_.network);
    // Headless, a test advertisement ends by itself; in a window the player closes it.
    hw::ads::AdService::Of(*engine_).setEndsBySelf(!display_);
    if (!engine_->hasScene(options_.scene)) {
        std::cerr << "haulway: no scene named '" << options_.scene << "'\n";
        return 2;
    }
    engine_->loadSceneNow(options_.scene);
    startDemo(out);
    if (script) {
        AutomationConsole console(*this, out);
        console.setScreenshotHandler([this](const std::string& file, auto done) {
            return requestScreenshot(file, std::move(done));
        });
        const int code = console.run(*script);
        if (displayOptions_.reportFps) reportFps(std::cerr);
        return finishRun(out, code);
    }
    // With --frames each frame is a fixed 1/60 s, so frame N falls at the same game time on any
    // machine. --seconds alone still runs on the real clock in a window. Scripts have returned
    // above and keep the fixed step.
    realTime_ = display_ && !options_.frames;
    bool shotOk = true;
    while (!budgetSpent()) {
        // The screenshot of a --frames run is of its last frame.
        const bool last = options_.frames && engine_->time().frameCount + 1 == *options_.frames;
        // With --frames 10 the request is made while frameCount is 9, just before the step that
        // makes it 10. The callback holds a reference to the local shotOk, so it must run before
        // this function returns.
        if (last && !displayOptions_.screenshot.empty() &&
            !requestScreenshot(displayOptions_.screenshot,
                               [&shotOk](bool ok, const std::string&) { shotOk = ok; }))
            shotOk = false;
        stepFrame();
    }
    if (displayOptions_.reportFps) reportFps(out);
    if (!displayOptions_.screenshot.empty() && !display_) {
        std::cerr << "haulway: --screenshot needs a window\n";
        return finishRun(out, 4);
    }
    return finishRun(out, shotOk ? 0 : 4);
}

}  // namespace haulway

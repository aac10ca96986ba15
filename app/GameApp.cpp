#include "app/GameApp.h"

#include <csignal>
#include <iostream>

#include "app/AutomationConsole.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/Source/Utilities/ContentFile.h"
#include "game/scenes/SceneCatalog.h"

namespace haulway {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
void requestStop(int) {
    g_stopRequested = 1;
}

}  // namespace

GameApp::GameApp(const AppOptions& options)
    : options_(options), engine_(std::make_unique<hw::Engine>()) {
    if (options_.seed) engine_->random().seed(*options_.seed);
    engine_->addSystem(std::make_unique<hw::Platform>(options_.dataDir));
}

GameApp::~GameApp() = default;

bool GameApp::budgetSpent() const {
    const auto& t = engine_->time();
    if (options_.frames && t.frameCount >= *options_.frames) return true;
    if (options_.seconds && t.unscaledTime + 1e-9 >= *options_.seconds) return true;
    return g_stopRequested != 0;
}

void GameApp::stepFrame() {
    engine_->step(HeadlessFrame);
}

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
    RegisterGame(*engine_);
    if (!engine_->hasScene(options_.scene)) {
        std::cerr << "haulway: no scene named '" << options_.scene << "'\n";
        return 2;
    }
    engine_->loadSceneNow(options_.scene);
    if (script) {
        AutomationConsole console(*this, out);
        return console.run(*script);
    }
    while (!budgetSpent())
        stepFrame();
    return 0;
}

}  // namespace haulway

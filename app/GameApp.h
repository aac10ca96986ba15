#pragma once

#include <iosfwd>
#include <memory>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"

namespace haulway {

// One run of the game: the engine context with the game registered, the first
// scene loaded, and the loop that steps it (headless, or driven by a script).
class GameApp {
  public:
    explicit GameApp(const AppOptions& options);
    ~GameApp();

    hw::Engine& engine() { return *engine_; }
    // Runs to the end; returns the process exit code.
    int run(std::istream* script, std::ostream& out);

    // True once the frame or time budget of the options is used up.
    bool budgetSpent() const;
    // Steps one headless frame.
    void stepFrame();
    static constexpr double HeadlessFrame = 1.0 / 60.0;

  private:
    int runScenes(std::istream* script, std::ostream& out);

    AppOptions options_;
    std::unique_ptr<hw::Engine> engine_;
};

}  // namespace haulway

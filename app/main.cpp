#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/GameApp.h"

namespace {

// Headless when asked, or when no display can be opened.
bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    haulway::AppOptions options;
    CLI::App cli{"Haulway: drive a truck between ten cities and haul cargo."};
    cli.add_flag("--headless", options.headless, "run without a window at 1/60 s per frame");
    cli.add_option("--frames", options.frames, "stop after N frames");
    cli.add_option("--seconds", options.seconds, "stop after S seconds of game-loop time");
    cli.add_option("--data-dir", options.dataDir, "folder for the save file and settings");
    cli.add_option("--seed", options.seed, "seed of the random generator");
    cli.add_option("--scene", options.scene, "first scene")->capture_default_str();
    cli.add_option("--script", options.script, "automation script file, '-' for standard input");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    if ((options.frames && *options.frames < 0) || (options.seconds && !(*options.seconds >= 0))) {
        std::cerr << "haulway: --frames and --seconds take a number of 0 or more\n";
        return 2;
    }
    if (!options.headless && !displayAvailable()) {
        std::cerr << "haulway: no display found; running headless\n";
        options.headless = true;
    }
    if (!options.headless) {
        // The window comes with the renderer; until then every run is headless.
        options.headless = true;
    }

    std::ifstream file;
    std::istream* script = nullptr;
    if (options.script == "-") {
        script = &std::cin;
    } else if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::cerr << "haulway: cannot open script " << options.script << "\n";
            return 2;
        }
        script = &file;
    }
    if (!script && !options.frames && !options.seconds) {
        std::cerr << "haulway: running headless until interrupted (Ctrl+C)\n";
    }
    haulway::GameApp app(options);
    return app.run(script, std::cout);
}

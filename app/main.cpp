/*
 * Turns the command line into AppOptions and DisplayOptions, checks them, opens the script and
 * hands everything to GameApp, whose result becomes the exit code. Options are checked before the
 * app is built, so a bad command line ends with code 2 before any engine or window exists. A
 * missing display is no error: the run becomes headless.
 */
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/DisplayOptions.h"
#include "app/GameApp.h"

namespace {

// Headless when asked, or when no display can be opened. SDL's offscreen
// driver draws without any display server.
bool displayAvailable() {
    // A variable that is set but empty counts as unset.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (wayland && *wayland) || (driver && std::string(driver) == "offscreen");
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit makes a write that passes it fail (the save then says so) instead
    // of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    haulway::AppOptions options;
    haulway::DisplayOptions display;
    CLI::App cli{"Haulway: drive a truck between ten cities and haul cargo."};
    cli.add_flag("--headless", options.headless, "run without a window at 1/60 s per frame");
    // frames and seconds stay unset unless given, which differs from 0: unset means no limit,
    // while 0 ends the loop before its first frame.
    cli.add_option("--frames", options.frames, "stop after N frames");
    cli.add_option("--seconds", options.seconds, "stop after S seconds of game-loop time");
    cli.add_option("--data-dir", options.dataDir, "folder for the save file and settings");
    cli.add_option("--seed", options.seed, "seed of the random generator");
    cli.add_option("--scene", options.scene, "first scene")->capture_default_str();
    cli.add_option("--script", options.script, "automation script file, '-' for standard input");
    cli.add_option("--deployment", options.deployment,
                   "deployment settings file (server, app identity, ad identifiers)")
        ->check(CLI::ExistingFile);
    // CLI11 writes through references to the bound variables, so this string and both option
    // structs must live until parse() is done.
    std::string network = "auto";
    cli.add_option("--network", network, "auto: a route to the configuration server; on or off")
        ->check(CLI::IsMember({"auto", "on", "off"}))
        ->capture_default_str();
    cli.add_flag("--realtime", options.realTime,
                 "headless: keep each frame to 1/60 s of real time");
    cli.add_flag("--demo", options.demo,
                 "the career demo: the autopilot plays a career from a fresh data folder");
    cli.add_option("--report", options.report,
                   "write a JSON report of the run (frame times, km, deliveries, cash, memory)");
    cli.add_option("--width", display.width, "window width")->capture_default_str();
    cli.add_option("--height", display.height, "window height")->capture_default_str();
    cli.add_flag("--fullscreen", display.fullscreen, "start in fullscreen (F11 toggles)");
    cli.add_flag("--gles", display.gles, "ask for OpenGL ES 3.0 before desktop OpenGL");
    // The leading "!" makes CLI11 store false when the flag is given, so --no-vsync turns vsync
    // off.
    cli.add_flag("!--no-vsync", display.vsync, "draw as fast as possible");
    cli.add_option("--screenshot", display.screenshot,
                   "write a PNG of the last of --frames frames");
    cli.add_flag("--report-fps", display.reportFps, "print frames per second and the GL renderer");
    // CallForHelp derives from ParseError and so has to be caught first: help then exits with 0,
    // while other parse errors print their message and exit with 2 instead of CLI11's own codes.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    // "auto" leaves options.network unset, and the game run then forces nothing; "on" gives true
    // and "off" false.
    if (network != "auto") options.network = network == "on";
    // Written as !(x >= 0) and not x < 0 because NaN fails each comparison, so "nan" is turned
    // down as well.
    if ((options.frames && *options.frames < 0) || (options.seconds && !(*options.seconds >= 0))) {
        std::cerr << "haulway: --frames and --seconds take a number of 0 or more\n";
        return 2;
    }
    if (display.width < 64 || display.height < 64 || display.width > 16384 ||
        display.height > 16384) {
        std::cerr << "haulway: --width and --height take 64 to 16384 pixels\n";
        return 2;
    }
    if (!display.screenshot.empty() && !options.frames) {
        std::cerr << "haulway: --screenshot needs --frames N (the picture is of frame N)\n";
        return 2;
    }
    // Comes after the checks above, so a screenshot run can still lose its window here; it then
    // runs its frames and ends with code 4.
    if (!options.headless && !displayAvailable()) {
        std::cerr << "haulway: no display found; running headless\n";
        options.headless = true;
    }

    // Declared out here because script may point to it until run() returns.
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
    // The app is destroyed after run() has given its code but before file, as locals go in reverse
    // order, so the game's own quit still happens on this return.
    haulway::GameApp app(options, display);
    return app.run(script, std::cout);
}

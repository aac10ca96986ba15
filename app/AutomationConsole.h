#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/ConsoleLine.h"
#include "engine/core/Exposure.h"
#include "engine/core/Inspector.h"

namespace hw {
class Component;
class GameObject;
}  // namespace hw

namespace haulway {

class GameApp;

// Runs automation commands, one per line ('#' starts a comment), and answers
// each with one JSON line. Fields and operations are reached only through the
// exposure tables of the behaviours and records.
class AutomationConsole {
  public:
    AutomationConsole(GameApp& app, std::ostream& out);

    // Runs every command of the stream; returns the exit code of the run:
    // 0, 3 when any command failed, else 4 when an expectation failed.
    int run(std::istream& in);
    // Runs one command line; false once the run should end.
    bool execute(const std::string& line);
    bool failed() const { return failed_; }

    // The most frames one `frames` or `wait` command steps: about 46 hours of game time.
    static constexpr std::int64_t MaxFrames = 10'000'000;

    // Asks for a PNG of the next drawn frame; returns false when there is no
    // window. `done` runs once the file is written or has failed.
    using ScreenshotHandler = std::function<bool(
        const std::string& file, std::function<void(bool ok, const std::string& file)> done)>;
    void setScreenshotHandler(ScreenshotHandler handler) { screenshot_ = std::move(handler); }

  private:
    // One command of the table: its name, the words it takes (the name included),
    // its usage line for a wrong call, and its handler.
    struct Command {
        std::string_view name;
        std::size_t minWords, maxWords;
        std::string_view usage;
        void (AutomationConsole::*run)(const ConsoleLine&);
        // After this many words the rest of the line is one word as written (`set`'s value).
        std::size_t splitWords = SIZE_MAX;
    };
    static const std::vector<Command>& Commands();
    static const Command* Find(std::string_view name);
    // Runs a command the game added (after the console's own, which keep their names).
    void runAdded(const hw::Inspector::Command& command, const ConsoleLine& line);

    void reply(const hw::Json& j);
    void fail(const std::string& message);
    void advance(int64_t frames);
    hw::Json dump() const;
    hw::Json tree() const;

    // The handlers, one per command.
    void frames(const ConsoleLine& line);
    void wait(const ConsoleLine& line);
    void scene(const ConsoleLine& line);
    void dumpCommand(const ConsoleLine& line);
    void treeCommand(const ConsoleLine& line);
    void get(const ConsoleLine& line);
    void expect(const ConsoleLine& line);
    void set(const ConsoleLine& line);
    void call(const ConsoleLine& line);
    void click(const ConsoleLine& line);
    void press(const ConsoleLine& line);
    void release(const ConsoleLine& line);
    void pointer(const ConsoleLine& line);
    void pointerAt(const std::string& action, float x, float y, int id);
    void key(const ConsoleLine& line);
    void drivingInput(const ConsoleLine& line);
    void screenshot(const ConsoleLine& line);
    void profile(const ConsoleLine& line);
    void application(const ConsoleLine& line);
    void quit(const ConsoleLine& line);

    // The exposed member that `get`, `set` and `call` name (PATH COMPONENT.NAME), or
    // an empty target after a failure reply.
    struct Member {
        hw::Inspector::Target target;
        std::string name;
    };
    Member member(const ConsoleLine& line);
    // The shown object at `path` with a rectangle, or null after a failure reply.
    hw::GameObject* control(const std::string& command, const std::string& path);
    // Resolves PATH and COMPONENT of `get`, `set` and `call`.
    hw::Inspector::Target resolve(const std::string& path, const std::string& component) const;

    GameApp& app_;
    std::ostream& out_;
    bool failed_ = false;
    bool expectationFailed_ = false;
    bool ended_ = false;
    ScreenshotHandler screenshot_;
    // Controls held by `press`, each with its own pointer id, until `release`.
    std::map<std::string, int> pressed_;
    int nextPointerId_ = 1000;
};

}  // namespace haulway

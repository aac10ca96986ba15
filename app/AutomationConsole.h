#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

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
    // 0, or 3 when any command failed.
    int run(std::istream& in);
    // Runs one command line; false once the run should end.
    bool execute(const std::string& line);
    bool failed() const { return failed_; }

    static std::vector<std::string> Tokenize(const std::string& line);

    // Asks for a PNG of the next drawn frame; returns false when there is no
    // window. `done` runs once the file is written or has failed.
    using ScreenshotHandler = std::function<bool(
        const std::string& file, std::function<void(bool ok, const std::string& file)> done)>;
    void setScreenshotHandler(ScreenshotHandler handler) { screenshot_ = std::move(handler); }

  private:
    void reply(const hw::Json& j);
    void fail(const std::string& message);
    void advance(int64_t frames);
    hw::Json dump() const;
    hw::Json tree() const;
    // The UI and input commands: click, press, release, pointer, key, screenshot.
    void click(const std::string& path);
    void drivingInput(const std::string& steer, const std::string& throttle,
                      const std::string& brake);
    void press(const std::string& path);
    void release(const std::string& path);
    void pointer(const std::string& action, float x, float y, int id);
    void key(const std::string& action, const std::string& name);
    void screenshot(const std::string& file);
    // The shown object at `path` with a rectangle, or null after a failure reply.
    hw::GameObject* control(const std::string& command, const std::string& path);
    // Resolves PATH and COMPONENT of `get`, `set` and `call`.
    hw::Inspector::Target resolve(const std::string& path, const std::string& component) const;

    GameApp& app_;
    std::ostream& out_;
    bool failed_ = false;
    bool ended_ = false;
    ScreenshotHandler screenshot_;
    // Controls held by `press`, each with its own pointer id, until `release`.
    std::map<std::string, int> pressed_;
    int nextPointerId_ = 1000;
};

}  // namespace haulway

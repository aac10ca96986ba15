#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Inspector.h"

namespace hw {
class Component;
}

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

  private:
    void reply(const hw::Json& j);
    void fail(const std::string& message);
    void advance(int64_t frames);
    hw::Json dump() const;
    hw::Json tree() const;
    // Resolves PATH and COMPONENT of `get`, `set` and `call`.
    hw::Inspector::Target resolve(const std::string& path, const std::string& component) const;

    GameApp& app_;
    std::ostream& out_;
    bool failed_ = false;
    bool ended_ = false;
};

}  // namespace haulway

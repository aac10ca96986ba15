#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Exposure.h"

namespace hw {

class Engine;

// What the automation console and tests can see of one engine context beyond
// its objects: the registered `instance` of each manager or container by type
// name, the sections that `dump` adds to its reply, and the commands the game
// adds to the console's own.
class Inspector : public EngineSystem {
  public:
    struct Target {
        void* object = nullptr;
        const ExposedType* type = nullptr;
        explicit operator bool() const { return object && type; }
    };
    using Resolver = std::function<Target()>;
    using Section = std::function<Json()>;
    // A console command: how many words it takes after its name, its usage line for a
    // wrong call, and what it does with those words. Its reply is the command's JSON
    // line; a reply with an "error" member is a failed command.
    struct Command {
        std::size_t minArgs = 0, maxArgs = 0;
        std::string usage;
        std::function<Json(const std::vector<std::string>& args)> run;
    };

    static Inspector& Of(Engine& engine);

    void addInstance(const std::string& typeName, Resolver resolver);
    // The registered instance of that type, or an empty target.
    Target instance(const std::string& typeName) const;
    std::vector<std::string> instanceNames() const;

    void addDumpSection(const std::string& name, Section section);
    const std::map<std::string, Section>& dumpSections() const { return sections_; }

    void addCommand(const std::string& name, Command command);
    // The command of that name, or null.
    const Command* command(std::string_view name) const;

  private:
    std::map<std::string, Resolver> instances_;
    std::map<std::string, Section> sections_;
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace hw

/*
 * Keeps name-keyed tables of instance resolvers, dump sections and commands for one engine.
 * Registering a name again replaces its entry, and a resolver runs afresh at each lookup, so its
 * result is not cached here.
 */
#include "engine/core/Inspector.h"

#include "engine/core/Engine.h"

namespace hw {

// Adds the system on first use, so callers need no set-up step.
Inspector& Inspector::Of(Engine& engine) {
    if (auto* i = engine.system<Inspector>()) return *i;
    return engine.addSystem(std::make_unique<Inspector>());
}

void Inspector::addInstance(const std::string& typeName, Resolver resolver) {
    instances_[typeName] = std::move(resolver);
}

Inspector::Target Inspector::instance(const std::string& typeName) const {
    auto it = instances_.find(typeName);
    if (it == instances_.end()) return {};
    return it->second();
}

std::vector<std::string> Inspector::instanceNames() const {
    std::vector<std::string> out;
    for (auto& [name, r] : instances_)
        out.push_back(name);
    return out;
}

void Inspector::addDumpSection(const std::string& name, Section section) {
    sections_[name] = std::move(section);
}

void Inspector::addCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

// Points into the map: adding other names leaves it valid, re-registering this name changes the
// command behind it.
const Inspector::Command* Inspector::command(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

}  // namespace hw

#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "engine/core/Exposure.h"

namespace hw {

class Engine;

// What the automation console and tests can see of one engine context beyond
// its objects: the registered `instance` of each manager or container by type
// name, and the sections that `dump` adds to its reply.
class Inspector : public EngineSystem {
  public:
    struct Target {
        void* object = nullptr;
        const ExposedType* type = nullptr;
        explicit operator bool() const { return object && type; }
    };
    using Resolver = std::function<Target()>;
    using Section = std::function<Json()>;

    static Inspector& Of(Engine& engine);

    void addInstance(const std::string& typeName, Resolver resolver);
    // The registered instance of that type, or an empty target.
    Target instance(const std::string& typeName) const;
    std::vector<std::string> instanceNames() const;

    void addDumpSection(const std::string& name, Section section);
    const std::map<std::string, Section>& dumpSections() const { return sections_; }

    // Registers a type whose static `instance` pointer is the registered instance.
    template <class T>
    void addInstance(T* const& instance) {
        addInstance(T::Exposed().typeName(), [&instance]() {
            return Target{static_cast<void*>(instance), &T::Exposed()};
        });
    }

  private:
    std::map<std::string, Resolver> instances_;
    std::map<std::string, Section> sections_;
};

}  // namespace hw

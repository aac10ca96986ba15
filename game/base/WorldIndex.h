#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace haulway {

class City;
class MissionPoint;

// The world's pieces by the indices that saved records keep (a job's cities and
// mission points): the cities in pool order and each city's mission points. The tiles
// master provides it to its engine while it is the registered one (hw::Services), so
// that a record resolves its indices without knowing the world.
class WorldIndex {
  public:
    virtual ~WorldIndex() = default;

    virtual const std::vector<hw::Handle<City>>& cities() const = 0;
    virtual const std::vector<hw::Handle<MissionPoint>>& missionPoints(const City& city) const = 0;

    // The index of the current engine's world, or null while it has none.
    static const WorldIndex* Current() {
        hw::Engine* engine = hw::Engine::current();
        return engine ? engine->services().get<WorldIndex>() : nullptr;
    }
};

}  // namespace haulway

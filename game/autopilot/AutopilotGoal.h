#pragma once

#include <string>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {
class Engine;
}

namespace haulway {

class City;
class Tile;

// Where the autopilot is to stop: a place in a city or on a road tile, named as the
// automation console names it ("job", "station fuel", "GENEVA", an object's path).
class AutopilotGoal {
  public:
    std::string name;                  // as it was asked for
    hw::Handle<hw::GameObject> point;  // the object it stops on
    hw::Handle<City> city;             // the city the point stands in, or
    hw::Handle<Tile> tile;             // the road tile
    // A city as a whole: it stops on its lane soon after it has come in.
    bool wholeCity = false;

    // The goal that `text` names, or what is wrong with it. TARGET is an object's path
    // (a mission point, a station), `job` (the running job's delivery point), `station
    // fuel` or `station repair` (the nearest of the kind on the way: the city's, or the
    // next one on the road), or a city's name (the city: it stops on the lane it came in by).
    static std::variant<AutopilotGoal, std::string> Resolve(hw::Engine& engine,
                                                            const std::string& text);

    // The goal of a place in the world: the piece it stands in comes from its parents.
    static AutopilotGoal At(hw::GameObject& point, std::string name);

    // Where the point is now (the last place known once the object is gone).
    hw::Vec3 position() const;
    bool shown() const;  // the piece the point stands in is shown

  private:
    hw::Vec3 last_{0.f};
};

// The city or tile whose root holds `object`; both null for an object outside the world.
struct PieceOf {
    City* city = nullptr;
    Tile* tile = nullptr;
    explicit PieceOf(const hw::GameObject& object);
};

}  // namespace haulway

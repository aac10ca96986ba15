#pragma once

#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Math.h"

namespace haulway {

// The saved placement of the world piece the truck is on.
class TilesSavedData {
  public:
    bool city = true;  // true: a city, false: a road tile
    int index = 0;     // in the cities pool or the tiles pool
    std::vector<float> pos = {0.f, 0.f, 0.f};
    std::vector<float> rot = {0.f, 0.f, 0.f, 1.f};
    int roadInd = 0;  // a tile's road in the road list; 0 for a city

    TilesSavedData() = default;
    TilesSavedData(bool city, int index, const hw::Vec3& position, const hw::Quat& rotation,
                   int roadInd);

    hw::Vec3 getPos() const;
    hw::Quat getRot() const;
    // Both arrays have the lengths getPos and getRot read.
    bool wellFormed() const { return pos.size() >= 3 && rot.size() >= 4; }

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

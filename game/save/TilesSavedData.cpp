#include "game/save/TilesSavedData.h"

#include "engine/core/ValueRules.h"

namespace haulway {

TilesSavedData::TilesSavedData(bool city, int index, const hw::Vec3& position,
                               const hw::Quat& rotation, int roadInd)
    : city(city),
      index(index),
      pos{position.x, position.y, position.z},
      rot{rotation.x, rotation.y, rotation.z, rotation.w},
      roadInd(roadInd) {}

hw::Vec3 TilesSavedData::getPos() const {
    return {pos.at(0), pos.at(1), pos.at(2)};
}

hw::Quat TilesSavedData::getRot() const {
    // glm's quaternion constructor takes w first.
    return hw::Quat(rot.at(3), rot.at(0), rot.at(1), rot.at(2));
}

// A piece that is not in the world's pools starts the drive in the chosen city
// instead, so `index` and `roadInd` take any value.
const hw::ExposedType& TilesSavedData::Exposed() {
    static const auto table =
        hw::Exposure<TilesSavedData>("TilesSavedData")
            .field("city", &TilesSavedData::city)
            .field("index", &TilesSavedData::index)
            .field("pos", &TilesSavedData::pos, hw::rules::Length{3, 3}, hw::rules::Finite{})
            .field("rot", &TilesSavedData::rot, hw::rules::Length{4, 4}, hw::rules::Rotation{})
            .field("roadInd", &TilesSavedData::roadInd);
    return table;
}

}  // namespace haulway

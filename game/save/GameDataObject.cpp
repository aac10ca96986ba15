/*
 * Builds a filled snapshot of the game state in one constructor call and publishes its fields by
 * name in a table. The lists are copied in, so adding or removing entries in the caller's lists
 * afterwards does not change the snapshot.
 */
#include "game/save/GameDataObject.h"

namespace haulway {

// Flattens the position to x, y, z and the rotation to x, y, z, w, so code that turns the lists
// back must use the same order. A position of (1, 2, 3) gives lastPos the elements 1, 2, 3.
DataContainer::GameDataObject::GameDataObject(
    int userCash, ControlTypes controlType, int lastTruck, const hw::Vec3& position,
    const hw::Quat& rotation, Location location, bool loadGame, const TilesSavedData& tsd,
    const std::vector<TruckData>& trucksData, const std::vector<Mission>& missions,
    int currentMission, bool day, float dayTimer, float fuel, float health)
    : userCash(userCash),
      controlType(controlType),
      lastTruck(lastTruck),
      lastPos{position.x, position.y, position.z},
      lastRot{rotation.x, rotation.y, rotation.z, rotation.w},
      location(location),
      loadGame(loadGame),
      tsd(tsd),
      trucksData(trucksData),
      missions(missions),
      currentMission(currentMission),
      day(day),
      dayTimer(dayTimer),
      fuel(fuel),
      health(health) {}

const hw::ExposedType& DataContainer::GameDataObject::Exposed() {
    using G = GameDataObject;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A field added to the class needs its own line here to appear in the table.
    static const auto table = hw::Exposure<G>("DataContainer+GameDataObject")
                                  .field("userCash", &G::userCash)
                                  .field("controlType", &G::controlType)
                                  .field("lastTruck", &G::lastTruck)
                                  .field("lastPos", &G::lastPos)
                                  .field("lastRot", &G::lastRot)
                                  .field("location", &G::location)
                                  .field("loadGame", &G::loadGame)
                                  .field("tsd", &G::tsd)
                                  .field("trucksData", &G::trucksData)
                                  .field("missions", &G::missions)
                                  .field("currentMission", &G::currentMission)
                                  .field("day", &G::day)
                                  .field("dayTimer", &G::dayTimer)
                                  .field("fuel", &G::fuel)
                                  .field("health", &G::health);
    return table;
}

}  // namespace haulway

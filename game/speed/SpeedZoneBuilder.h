#pragma once

namespace haulway {

class TilesMaster;
struct WorldContent;

// Places the speed-limit zones of the world content (zones.json, checked when it is
// read) into the built world: school zones at points of a city, and road works over
// the middle of a road tile. Each zone is a child of its piece, so it moves with it.
void BuildSpeedZones(TilesMaster& tm, const WorldContent& content);

}  // namespace haulway

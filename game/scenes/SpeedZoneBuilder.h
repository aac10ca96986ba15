#pragma once

namespace haulway {

class TilesMaster;

// Places the speed-limit zones of assets/world/zones.json into the built world:
// school zones at points of a city, and road works over the middle of a road
// tile. Each zone is a child of its piece, so it moves with the piece. A zone
// naming no city, road or tile is skipped with a log line.
void BuildSpeedZones(TilesMaster& tm);

}  // namespace haulway

#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/content/WorldContent.h"

namespace haulway {

// The centre line of a tile kind in the tile's own space: it starts at the rear
// connector (the origin, heading +z), turns at a constant rate and climbs on a
// smooth step, so that both ends are level.
class TilePath {
  public:
    explicit TilePath(const WorldContent::TileKind& kind) : kind_(kind) {}

    float length() const { return kind_.length; }
    // Heading in degrees at `s` metres along the tile.
    float heading(float s) const;
    hw::Vec3 centre(float s) const;
    hw::Vec3 right(float s) const;
    // A point `offset` metres to the right of the centre line.
    hw::Vec3 point(float s, float offset, float height = 0.f) const;
    // `count` + 1 evenly spaced points from `from` to `to` along the centre.
    std::vector<hw::Vec3> centreLine(float from, float to, int count) const;

  private:
    WorldContent::TileKind kind_;
};

}  // namespace haulway

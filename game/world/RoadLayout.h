#pragma once

namespace haulway {

class Road;
class Tile;

// Lays a road out from its entered end tile a few tiles at a time, in the order
// and with the placements of Road::ActivateRoad, so that entering a long road does
// not show all of it in one frame. The truck can only reach the tiles next to the
// entered one soon; the far ones follow over the next frames.
class RoadLayout {
  public:
    // Starts laying out `road` from `entered` (one of its end tiles); the road
    // counts as laid out from here on, as after ActivateRoad.
    void start(Road& road, Tile& entered);
    // Lays out up to `count` more tiles; stops for good once the road is done or has
    // been taken down (its `active` cleared) meanwhile.
    void advance(int count);
    // Lays out every tile still waiting.
    void finish();
    // Forgets the tiles still waiting: the road is being hidden.
    void cancel();
    bool pending() const { return road_ != nullptr; }

  private:
    Road* road_ = nullptr;
    bool fromStart_ = true;
    int done_ = 0;  // tiles laid out so far, counted from the entered end
};

}  // namespace haulway

/*
 * Steps through a road's tiles by count, leaving the placing to Road::LayOutTile; a null `road_`
 * means nothing is pending.
 */
#include "game/world/RoadLayout.h"

#include <climits>

#include "game/world/Road.h"

namespace haulway {

void RoadLayout::start(Road& road, Tile& entered) {
    road_ = &road;
    fromStart_ = !road.tiles.empty() && road.tiles.front().get() == &entered;
    done_ = 0;
    road.active = true;
}

void RoadLayout::advance(int count) {
    if (!road_) return;
    const int n = static_cast<int>(road_->tiles.size());
    // With six tiles entered at the finish, advance(2) lays out 5 and 4, and the next call goes on
    // with 3.
    for (; count > 0 && done_ < n && road_->active; --count, ++done_)
        road_->LayOutTile(fromStart_ ? done_ : n - 1 - done_, fromStart_);
    if (done_ >= n || !road_->active) cancel();
}

void RoadLayout::finish() {
    advance(INT_MAX);
}

void RoadLayout::cancel() {
    road_ = nullptr;
    done_ = 0;
}

}  // namespace haulway

#pragma once

#include <optional>

#include "game/jobs/RoadRoute.h"

namespace hw {
class GameObject;
}

namespace haulway {

class Mission;
class TargetArrow;
class TilesMaster;

// Guides the truck to the running job's delivery point along one way, the shortest by
// road: the arrow's target (and so its heading) and the kilometres left both come
// from it, so the arrow and the destination panel always show the same way.
class JobGuide {
  public:
    // The way of `job` (null: no job runs) for `truck` on the tiles master's active piece,
    // over `roads` when a map of that world's roads is at hand.
    JobGuide(const TilesMaster* tm, const Mission* job, const hw::GameObject* truck,
             const RoadRoute::Map* roads = nullptr);

    // Shows the arrow pointing the way while a job runs and hides it otherwise; where
    // no way is found, the shown arrow keeps its target.
    void aim(TargetArrow& arrow) const;
    // The kilometres left; 0 without a job or a way.
    float kilometres() const;
    // The delivery point in its city, else where the way leaves the truck's piece;
    // null without a job or a way.
    hw::GameObject* target() const;

  private:
    const Mission* job_ = nullptr;
    std::optional<RoadRoute::Way> way_;
};

}  // namespace haulway

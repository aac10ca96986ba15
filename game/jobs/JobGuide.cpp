#include "game/jobs/JobGuide.h"

#include "game/jobs/MissionPoint.h"
#include "game/jobs/TargetArrow.h"
#include "game/save/Mission.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

// A tile's connector on the side of its road's start end (its rear) or finish end,
// while the tile is shown.
hw::GameObject* ShownEnd(const hw::Handle<Tile>& tile, bool start) {
    if (!tile || !tile->active) return nullptr;
    const hw::Handle<Connector>& end = start ? tile->rearCon : tile->frontCon;
    return end ? &end->gameObject() : nullptr;
}

// Where a way leaves by one end of `road`: the shown tile nearest that end, at its
// connector on that side (a road entered at its other end comes out a few tiles a
// frame, and the arrow never points at a tile still parked out of the way); the
// city's connector there while no tile of the road is shown.
hw::GameObject* EndOf(const Road& road, bool start) {
    if (start) {
        for (const auto& tile : road.tiles)
            if (hw::GameObject* end = ShownEnd(tile, true)) return end;
    } else {
        for (auto tile = road.tiles.rbegin(); tile != road.tiles.rend(); ++tile)
            if (hw::GameObject* end = ShownEnd(*tile, false)) return end;
    }
    const hw::Handle<Connector>& city = start ? road.startCityCon : road.finishCityCon;
    return city ? &city->gameObject() : nullptr;
}

}  // namespace

JobGuide::JobGuide(const TilesMaster* tm, const Mission* job, const hw::GameObject* truck,
                   const RoadRoute::Map* roads)
    : job_(job) {
    if (!job || !tm || !truck) return;
    const City* destination = job->finishCity();
    const MissionPoint* point = job->finishPoint();
    if (!destination || !point) return;
    const hw::Vec3 at = truck->transform().position();
    way_ = roads && roads->world == tm ? RoadRoute::Find(*roads, *tm, at, *destination, *point)
                                       : RoadRoute::Find(*tm, at, *destination, *point);
}

hw::GameObject* JobGuide::target() const {
    if (!job_ || !way_) return nullptr;
    if (way_->road) return EndOf(*way_->road, way_->byStart);
    MissionPoint* point = job_->finishPoint();
    return point ? &point->gameObject() : nullptr;
}

float JobGuide::kilometres() const {
    return job_ && way_ ? way_->metres / 1000.f : 0.f;
}

void JobGuide::aim(TargetArrow& arrow) const {
    hw::GameObject& shape = arrow.gameObject();
    if (!job_) {
        if (shape.activeSelf()) shape.setActive(false);
        return;
    }
    if (!shape.activeSelf()) shape.setActive(true);
    if (hw::GameObject* to = target()) arrow.target = to;
}

}  // namespace haulway

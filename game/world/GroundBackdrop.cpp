/*
 * Keeps the ground sheet under the lowest shown piece and near the camera. LateUpdate asks
 * shownMayHaveChanged whether to measure again with lowestShown, and otherwise works from the kept
 * height, so that the pools are not walked each frame.
 */
#include "game/world/GroundBackdrop.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/world/TilesMaster.h"

namespace haulway {

std::optional<float> GroundBackdrop::lowestShown() const {
    if (!tm) return std::nullopt;
    std::optional<float> low;
    // The first height is compared with itself, so no starting value is needed: 12, 9 and 10.5
    // give 9.
    auto take = [&low](float y) { low = std::min(low.value_or(y), y); };
    for (const auto& city : tm->citiesPool)
        if (city && city->active) take(city->transform().position().y);
    // A tile's ground runs from its rear joint to its front joint (down a descent).
    for (const auto& tile : tm->tilesPool)
        if (tile && tile->active) {
            take(tile->transform().position().y);
            if (tile->frontCon) take(tile->frontCon->transform().position().y);
        }
    return low;
}

bool GroundBackdrop::shownMayHaveChanged() {
    if (!tm) return false;
    const void* city = tm->activeCity.get();
    const void* tile = tm->activeTile.get();
    // The counter comes last and is only raised when nothing else has changed; the 30th such frame
    // forces a look. The two pointers are only compared, never followed.
    const bool changed = city != lastCity_ || tile != lastTile_ || tm->layingOut() ||
                         ++framesSinceLook_ >= LookEvery;
    lastCity_ = city;
    lastTile_ = tile;
    if (changed) framesSinceLook_ = 0;
    return changed;
}

void GroundBackdrop::LateUpdate() {
    // Without a known height the search is repeated each frame until a piece is shown.
    if (shownMayHaveChanged() || !low_) {
        low_ = lowestShown();
        if (!camera_) camera_ = engine().findWithTag("MainCamera");
    }
    const auto low = low_;
    if (!low) return;
    hw::Transform& t = transform();
    hw::Vec3 at = t.position();
    hw::Vec3 centre = at;
    if (camera_)
        centre = camera_->transform().position();
    else if (tm->activeCity)
        centre = tm->activeCity->transform().position();
    else if (tm->activeTile)
        centre = tm->activeTile->transform().position();
    const hw::Vec2 off(centre.x - at.x, centre.z - at.z);
    // Height is left out of the distance. At 390 off the sheet stays; at 401 it jumps to the
    // centre in one move.
    if (glm::length(off) > Recentre) {
        at.x = centre.x;
        at.z = centre.z;
    }
    // A lowest ground of 9 puts the sheet at 8.4.
    at.y = *low - Below;
    if (at != t.position()) t.setPosition(at);
}

const hw::ExposedType& GroundBackdrop::Exposed() {
    static const auto table =
        hw::Exposure<GroundBackdrop>("GroundBackdrop").field("tm", &GroundBackdrop::tm);
    return table;
}

}  // namespace haulway

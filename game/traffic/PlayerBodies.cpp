#include "game/traffic/PlayerBodies.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace haulway {

PlayerBodies& PlayerBodies::Of(hw::Engine& engine) {
    if (auto* bodies = engine.system<PlayerBodies>()) return *bodies;
    return engine.addSystem(std::make_unique<PlayerBodies>(engine));
}

namespace {

constexpr std::array<const char*, 2> Tags = {"Player", "Trailer"};
// How many frames a gathered list of boxes serves before it is gathered again (a second
// at the fixed step).
constexpr int64_t GatherEvery = 60;

}  // namespace

bool PlayerBodies::sameOwners() {
    shown_.clear();
    for (const char* tag : Tags)
        for (hw::GameObject* o : engine_.findAllWithTag(tag))
            shown_.push_back(o);
    if (shown_.size() != owners_.size()) return false;
    for (size_t i = 0; i < shown_.size(); ++i)
        if (owners_[i].get() != shown_[i]) return false;
    return true;
}

void PlayerBodies::gatherBoxes() {
    owners_.assign(shown_.begin(), shown_.end());
    boxes_.clear();
    // The truck's solid boxes stand on parts under it (its body, its cab); a trailer
    // coupled to it may be one of those parts, and is found once. Switched-off parts are
    // gathered too, since they may come on before the next gathering.
    std::vector<hw::BoxCollider*> found;
    for (const hw::GameObject* o : shown_) {
        found.clear();
        o->getComponentsInChildren<hw::BoxCollider>(found, true);
        for (hw::BoxCollider* box : found) {
            if (std::find(boxes_.begin(), boxes_.end(), box) != boxes_.end()) continue;
            boxes_.emplace_back(box);
        }
    }
}

const std::vector<Footprint>& PlayerBodies::now() {
    const int64_t frame = engine_.time().frameCount;
    if (frame == frame_) return bodies_;
    frame_ = frame;
    if (!sameOwners() || frame - gatheredAt_ >= GatherEvery || frame < gatheredAt_) {
        gatherBoxes();
        gatheredAt_ = frame;
    }
    bodies_.clear();
    for (const auto& handle : boxes_) {
        const hw::BoxCollider* box = handle.get();
        if (!box || !box->enabled() || box->isTrigger() || !box->gameObject().activeInHierarchy())
            continue;
        bodies_.push_back(Footprint::Of(*box));
    }
    return bodies_;
}

bool PlayerBodies::within(const Footprint& area) {
    const float reach = area.reach();
    for (const Footprint& body : now()) {
        const float r = reach + body.reach();
        const hw::Vec2 gap = body.centre - area.centre;
        if (glm::dot(gap, gap) < r * r && body.overlaps(area)) return true;
    }
    return false;
}

}  // namespace haulway

#include "game/traffic/PlayerBodies.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace haulway {

PlayerBodies& PlayerBodies::Of(hw::Engine& engine) {
    if (auto* bodies = engine.system<PlayerBodies>()) return *bodies;
    return engine.addSystem(std::make_unique<PlayerBodies>(engine));
}

const std::vector<Footprint>& PlayerBodies::now() {
    const int64_t frame = engine_.time().frameCount;
    if (frame == frame_) return bodies_;
    frame_ = frame;
    bodies_.clear();
    // The truck's solid boxes stand on parts under it (its body, its cab); a trailer
    // coupled to it may be one of those parts, and is found once.
    std::vector<hw::BoxCollider*> boxes;
    std::vector<const hw::BoxCollider*> seen;
    for (const char* tag : {"Player", "Trailer"})
        for (const hw::GameObject* o : engine_.findAllWithTag(tag)) {
            boxes.clear();
            o->getComponentsInChildren<hw::BoxCollider>(boxes);
            for (const hw::BoxCollider* box : boxes) {
                if (!box->enabled() || box->isTrigger()) continue;
                if (std::find(seen.begin(), seen.end(), box) != seen.end()) continue;
                seen.push_back(box);
                bodies_.push_back(Footprint::Of(*box));
            }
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

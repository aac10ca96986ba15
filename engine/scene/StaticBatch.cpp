/*
 * Finds the static renderers a batch covers by walking down from its object, and the batch
 * covering an object by walking up. Both stop at the nearest batch, so nested pieces stay apart.
 */
#include "engine/scene/StaticBatch.h"

#include "engine/core/GameObject.h"
#include "engine/scene/MeshRenderer.h"

namespace hw {
namespace {

void Gather(const GameObject& object, const StaticBatch& batch, std::vector<MeshRenderer*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()))
            if (r->isStatic && r->isActiveAndEnabled()) out.push_back(r);
    for (Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        if (StaticBatch* other = o.getComponent<StaticBatch>(); other && other != &batch) continue;
        Gather(o, batch, out);
    }
}

}  // namespace

std::vector<MeshRenderer*> StaticBatch::gather() {
    std::vector<MeshRenderer*> out;
    Gather(gameObject(), *this, out);
    // Each renderer's OnDisable follows this link to raise the version of the batch that gathered
    // it, then clears it.
    for (MeshRenderer* r : out)
        r->batch_ = this;
    return out;
}

StaticBatch* StaticBatch::Above(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* batch = t->gameObject().getComponent<StaticBatch>()) return batch;
    return nullptr;
}

void StaticBatch::OnEnable() {
    changed();
    LiveList<StaticBatch>::Of(engine()).add(*this, live_);
}

void StaticBatch::OnDisable() {
    changed();
    if (auto* list = engine().system<LiveList<StaticBatch>>()) list->remove(live_);
}

}  // namespace hw

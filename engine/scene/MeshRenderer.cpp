/*
 * Puts a renderer on the engine's live list while it is enabled and takes it off afterwards,
 * telling the StaticBatch concerned each time so that its version rises.
 */
#include "engine/scene/MeshRenderer.h"

#include "engine/scene/StaticBatch.h"

namespace hw {

void MeshRenderer::OnEnable() {
    LiveList<MeshRenderer>::Of(engine()).add(*this, live_);
    // The flag is looked at on going live, so setting isStatic on a renderer already live raises
    // no version here.
    if (isStatic)
        if (StaticBatch* b = StaticBatch::Above(gameObject())) b->changed();
}

void MeshRenderer::OnDisable() {
    if (auto* list = engine().system<LiveList<MeshRenderer>>()) list->remove(live_);
    // StaticBatch::gather fills batch_, so a renderer not yet gathered has no batch to tell.
    if (StaticBatch* b = batch_.get()) b->changed();
    batch_ = nullptr;
}

const ExposedType& MeshRenderer::Exposed() {
    static const auto type = Exposure<MeshRenderer>("MeshRenderer")
                                 .field("shape", &MeshRenderer::shape)
                                 .field("size", &MeshRenderer::size)
                                 .field("colour", &MeshRenderer::colour)
                                 .field("emission", &MeshRenderer::emission)
                                 .property(
                                     "enabled", [](const MeshRenderer& r) { return r.enabled(); },
                                     [](MeshRenderer& r, bool on) { r.setEnabled(on); });
    return type;
}

}  // namespace hw

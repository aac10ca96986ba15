/*
 * Lists the component's state by name: four fields are bound directly to data members, while the
 * enabled flag goes through its getter and setter. The custom mesh is not among them.
 */
#include "engine/scene/MeshRenderer.h"

namespace hw {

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

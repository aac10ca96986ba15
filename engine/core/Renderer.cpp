/*
 * Exposes a renderer's fields by name through a table built on first use. "enabled" goes through
 * its accessors, so changes made by name take the setEnabled() path.
 */
#include "engine/core/Renderer.h"

namespace hw {

const ExposedType& Renderer::Exposed() {
    static const auto table = Exposure<Renderer>("Renderer")
                                  .field("mesh", &Renderer::mesh)
                                  .field("color", &Renderer::color)
                                  .property(
                                      "enabled", [](const Renderer& r) { return r.enabled(); },
                                      [](Renderer& r, bool on) { r.setEnabled(on); });
    return table;
}

}  // namespace hw

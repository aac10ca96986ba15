/*
 * Keeps the light in the engine's live list between `OnEnable` and `OnDisable`, with `live_` as
 * its place there, and describes its settings by name through `Exposed`.
 */
#include "engine/scene/LightSource.h"

namespace hw {

void LightSource::OnEnable() {
    LiveList<LightSource>::Of(engine()).add(*this, live_);
}

void LightSource::OnDisable() {
    // Looks the list up without assuming that the engine still has one.
    if (auto* list = engine().system<LiveList<LightSource>>()) list->remove(live_);
}

const ExposedType& LightSource::Exposed() {
    // Built once, on the first call; `enabled` goes through its accessors because it is state of
    // the component, not a field here.
    static const auto type = Exposure<LightSource>("LightSource")
                                 .field("type", &LightSource::type)
                                 .field("colour", &LightSource::colour)
                                 .field("intensity", &LightSource::intensity)
                                 .field("range", &LightSource::range)
                                 .field("spotAngle", &LightSource::spotAngle)
                                 .property(
                                     "enabled", [](const LightSource& l) { return l.enabled(); },
                                     [](LightSource& l, bool on) { l.setEnabled(on); });
    return type;
}

}  // namespace hw

/*
 * Gives an engine its one set of lighting values, created on demand, and lists those values by
 * name through Exposure.
 */
#include "engine/scene/RenderSettings.h"

#include "engine/core/Engine.h"

namespace hw {

RenderSettings& RenderSettings::Of(Engine& engine) {
    // A later call finds the system that the first one added, so values set earlier are kept. The
    // engine is handed ownership; callers hold only a reference.
    if (auto* s = engine.system<RenderSettings>()) return *s;
    return engine.addSystem(std::make_unique<RenderSettings>());
}

const ExposedType& RenderSettings::Exposed() {
    static const auto type = Exposure<RenderSettings>("RenderSettings")
                                 .field("sunDirection", &RenderSettings::sunDirection)
                                 .field("sunColour", &RenderSettings::sunColour)
                                 .field("sunIntensity", &RenderSettings::sunIntensity)
                                 .field("ambientColour", &RenderSettings::ambientColour)
                                 .field("skyColour", &RenderSettings::skyColour)
                                 .field("fogColour", &RenderSettings::fogColour)
                                 .field("fogDensity", &RenderSettings::fogDensity);
    return type;
}

}  // namespace hw

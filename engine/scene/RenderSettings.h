#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Exposure.h"
#include "engine/core/Math.h"

namespace hw {

class Engine;

// The scene's lighting and atmosphere. The day-night cycle writes these; the
// renderer reads them each frame. A directional LightSource in the scene, when
// there is one, takes the place of the sun fields.
class RenderSettings : public EngineSystem {
  public:
    // The engine's settings, added on first use.
    static RenderSettings& Of(Engine& engine);

    Vec3 sunDirection = glm::normalize(Vec3(-0.4f, -0.8f, 0.45f));  // where the light travels
    Vec3 sunColour{1.f, 0.96f, 0.88f};
    float sunIntensity = 1.f;
    Vec3 ambientColour{0.45f, 0.5f, 0.58f};
    Vec3 skyColour{0.52f, 0.72f, 0.92f};
    Vec3 fogColour{0.7f, 0.8f, 0.9f};
    float fogDensity = 0.004f;  // per metre, exponential-squared fog

    static const ExposedType& Exposed();
};

}  // namespace hw

#pragma once

#include "engine/core/Math.h"
#include "render/GlState.h"
#include "render/PositionArray.h"
#include "render/ShaderProgram.h"

namespace hw::render {

// The sky, drawn after the opaque world at the far plane where nothing covers it: a dome
// whose gradient runs from the horizon's colour (the fog's, so the distant land fades
// into it) up to the zenith's, with the sun's glow around it, and by day the sun's disc,
// all coloured per vertex.
class SkyDome {
  public:
    explicit SkyDome(bool gles, ProgramCache* cache = nullptr);
    ~SkyDome();
    SkyDome(const SkyDome&) = delete;
    SkyDome& operator=(const SkyDome&) = delete;

    bool valid() const { return dome_.valid(); }

    struct Look {
        Vec3 zenith{0.f}, horizon{0.f};
        Vec3 sunDirection{0.f, -1.f, 0.f};  // where sunlight travels
        Vec3 sunColour{0.f};                // colour times intensity
    };
    // The dome's and the fog's colours for the scene's sky colour and fog colour.
    static Look For(const Vec3& sky, const Vec3& fog, const Vec3& sunDirection,
                    const Vec3& sunColour);

    void draw(GlState& gl, const Mat4& viewProjection, const Vec3& eye, float farClip,
              const Look& look);

  private:
    ShaderProgram dome_;
    PositionArray domeArray_, sunArray_;
    unsigned domeIbo_ = 0;
    int domeIndices_ = 0, sunVertices_ = 0;
};

}  // namespace hw::render

#include "render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderSettings.h"
#include "render/RenderView.h"
#include "render/ScreenBounds.h"

namespace hw::render {
namespace {

// The sun and the hemisphere ambient are lit per vertex: most meshes are flat
// faced, where that is exact, and a software rasterizer pays for every
// instruction per pixel. Point and spot lights stay per pixel, as their pools
// of light are smaller than the triangles they fall on.
constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uTint;
uniform float uEmission;
uniform vec3 uEye;
uniform vec3 uSunDirection;   // where sunlight travels
uniform vec3 uSunColour;      // colour times intensity
uniform vec3 uAmbient;
out vec3 vFromEye;
out vec3 vBase;
out vec3 vLit;  // base colour times sun, ambient and emission
#if LIGHTS > 0
out vec3 vNormal;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vFromEye = world.xyz - uEye;
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 base = aColour * uTint;
    // Hemisphere ambient: faces turned to the sky get more of it.
    vec3 light = uAmbient * (0.65 + 0.35 * n.y) + uSunColour * max(dot(n, -uSunDirection), 0.0);
    vLit = base * (light + uEmission);
    vBase = base;
#if LIGHTS > 0
    vNormal = n;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Compiled once per light count (LIGHTS, 0 to MaxLights): a loop of a fixed
// length runs only the lights a mesh has, where a software rasterizer would
// run every iteration of a loop that breaks on a uniform count. What can be
// worked out once per light is, on the CPU (see GpuLight).
constexpr const char* LitFragment = R"(
in vec3 vFromEye;
in vec3 vBase;
in vec3 vLit;
#if LIGHTS > 0
in vec3 vNormal;
#endif
out vec4 fragColour;
uniform vec3 uFogColour;
uniform float uFogDensity;
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];  // xyz position relative to the eye, w: 1 / range
uniform vec4 uLightDirection[LIGHTS]; // xyz direction, w: cosine of the cone's edge
uniform vec4 uLightColour[LIGHTS];    // rgb colour times intensity, a: 1 / width of the cone's fade
#endif
void main() {
    vec3 colour = vLit;
#if LIGHTS > 0
    vec3 n = normalize(vNormal);
    vec3 light = vec3(0.0);
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vFromEye;
        float inv = inversesqrt(max(dot(toLight, toLight), 1e-8));
        vec3 l = toLight * inv;
        float fade = clamp(1.0 - uLightPosition[i].w / inv, 0.0, 1.0);
        fade *= fade;
        // Spots fade out towards the cone's edge; points have an edge past -1.
        float h = clamp((dot(-l, uLightDirection[i].xyz) - uLightDirection[i].w) *
                        uLightColour[i].a, 0.0, 1.0);
        fade *= h * h * (3.0 - 2.0 * h);
        light += uLightColour[i].rgb * (fade * max(dot(n, l), 0.0));
    }
    colour += vBase * light;
#endif
    float f = uFogDensity * length(vFromEye);
    float fog = 1.0 - exp(-f * f);
    fragColour = vec4(mix(colour, uFogColour, clamp(fog, 0.0, 1.0)), 1.0);
}
)";

// One triangle over the whole screen; the colour comes from the view ray.
constexpr const char* SkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* SkyFragment = R"(
in vec2 vNdc;
out vec4 fragColour;
uniform mat4 uInverseViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = ray.y;
    vec3 colour = mix(uHorizon, uSky, smoothstep(-0.02, 0.35, up));
    float sun = max(dot(ray, -uSunDirection), 0.0);
    colour += uSunColour * (pow(sun, 800.0) * 2.0 + pow(sun, 12.0) * 0.15);
    fragColour = vec4(colour, 1.0);
}
)";

struct FrustumTest {
    glm::vec4 planes[6];
    explicit FrustumTest(const Mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes)
            p /= glm::length(Vec3(p));
    }
    bool visible(const Vec3& centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// A light as the lit shader takes it: the position relative to the eye (which
// keeps floats precise far from the origin) with 1 / range, the direction with
// the cosine of the cone's edge, the colour with 1 / the width of the cone's
// fade.
struct GpuLight {
    glm::vec4 position, direction, colour;
    Vec3 centre;  // of the sphere holding everything the light reaches
    float radius;
    float distance;
};

// The smallest easy sphere around a spot's cone (half angle below 90 degrees):
// centred half-way along the beam, it holds the apex and the far cap.
void boundSpot(GpuLight& l, const Vec3& position, const Vec3& forward, float range,
               float halfAngle) {
    const float c = std::cos(glm::radians(halfAngle));
    if (c <= 0.f) return;
    l.centre = position + forward * (0.5f * range);
    l.radius = range * std::sqrt(std::max(0.25f, 1.25f - c));
}

}  // namespace

SceneRenderer::SceneRenderer(bool gles)
    : profiler_({"prepare", "opaque", "sky", "ui", "present"}, {"prepare", "present"}, gl_) {
    for (size_t n = 0; n < lit_.size(); ++n) {
        const std::string define = "#define LIGHTS " + std::to_string(n) + "\n";
        lit_[n].program =
            ShaderProgram::Build("lit", gles, define + LitVertex, define + LitFragment);
        const ShaderProgram& p = lit_[n].program;
        lit_[n].uModel = p.uniform("uModel");
        lit_[n].uNormal = p.uniform("uNormalMatrix");
        lit_[n].uTint = p.uniform("uTint");
        lit_[n].uEmission = p.uniform("uEmission");
        lit_[n].uPos = p.uniform("uLightPosition");
        lit_[n].uDir = p.uniform("uLightDirection");
        lit_[n].uCol = p.uniform("uLightColour");
    }
    sky_ = ShaderProgram::Build("sky", gles, SkyVertex, SkyFragment);
    glGenVertexArrays(1, &emptyVao_);
}

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void SceneRenderer::addOverlay(std::unique_ptr<OverlayPass> overlay) {
    if (overlay) overlays_.push_back(std::move(overlay));
}

// What one frame is drawn with: the camera, the sun and the lights that matter most.
struct SceneRenderer::Frame {
    const RenderSettings& rs;
    int width, height;
    RenderView view;
    Mat4 viewProjection;
    Vec3 sunDirection, sunColour;
    std::vector<GpuLight> lights;

    Frame(const Engine& engine, const RenderSettings& settings, int w, int h)
        : rs(settings),
          width(w),
          height(h),
          view(RenderView::For(engine, static_cast<float>(w) / h)),
          viewProjection(view.viewProjection()),
          sunDirection(rs.sunDirection),
          sunColour(rs.sunColour * rs.sunIntensity) {
        gatherLights(engine);
    }

    // The scene's directional light, when it has one, is the sun; of the point and spot
    // lights, those that reach closest to the camera matter most.
    void gatherLights(const Engine& engine) {
        const auto* live = LiveList<LightSource>::Find(engine);
        for (size_t i = 0; live && i < live->size(); ++i) {
            const LightSource* l = &(*live)[i];
            if (l->intensity <= 0.f) continue;
            const Transform& t = l->transform();
            if (l->type == LightSource::Type::Directional) {
                sunDirection = t.forward();
                sunColour = l->colour * l->intensity;
                continue;
            }
            const Vec3 p = t.position();
            const bool spot = l->type == LightSource::Type::Spot;
            const float half = std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f;
            const float range = std::max(l->range, 0.01f);
            // Points get a cone edge past -1, where the cone's fade is always 1.
            const float edge = spot ? std::cos(glm::radians(half)) : -2.f;
            GpuLight g{glm::vec4(p - view.eye, 1.f / range),
                       glm::vec4(t.forward(), edge),
                       glm::vec4(l->colour * l->intensity, 1.f / (0.35f * (1.f - edge))),
                       p,
                       range,
                       0.f};
            if (spot) boundSpot(g, p, t.forward(), range, half);
            g.distance = glm::length(g.centre - view.eye) - g.radius;
            lights.push_back(g);
        }
        std::sort(lights.begin(), lights.end(),
                  [](const GpuLight& a, const GpuLight& b) { return a.distance < b.distance; });
        if (lights.size() > MaxSceneLights) lights.resize(MaxSceneLights);
    }

    ScreenBounds onScreen(const Vec3& centre, float radius) const {
        return ScreenBounds::OfSphere(viewProjection, centre, radius, width, height);
    }
    // Screen tile (tx, ty) of the TilesX x TilesY grid.
    ScreenBounds tile(int tx, int ty) const {
        return ScreenBounds{static_cast<float>(width * tx / TilesX),
                            static_cast<float>(height * ty / TilesY),
                            static_cast<float>(width * (tx + 1) / TilesX),
                            static_cast<float>(height * (ty + 1) / TilesY)};
    }
};

// One mesh to draw this frame, with its bounding sphere and its depth.
struct SceneRenderer::Draw {
    const MeshCache::Cached* mesh;
    const MeshRenderer* renderer;
    Mat4 model;
    Vec3 centre;
    float radius;
    float depth;
};

// The lit meshes of one frame: each drawn with the lights that reach it, a big one
// tile by tile.
class SceneRenderer::LitPass {
  public:
    LitPass(SceneRenderer& renderer, const Frame& frame) : r_(renderer), f_(frame) {
        for (const auto& l : f_.lights)
            reach_.push_back(f_.onScreen(l.centre, l.radius));
    }

    void draw(const Draw& d) {
        // Only the lights whose reach touches this mesh are shaded for it.
        touching_.clear();
        for (size_t i = 0; i < f_.lights.size(); ++i)
            if (glm::length(f_.lights[i].centre - d.centre) < f_.lights[i].radius + d.radius)
                touching_.push_back(i);
        ++r_.stats_.drawn;
        if (touching_.empty() || d.radius < TiledRadius) {
            drawWith(d, touching_);
        } else {
            drawTiled(d);
        }
    }

  private:
    // The variant for `n` lights, with what every variant shares this frame set once
    // before its first draw.
    const LitVariant& use(size_t n) {
        const LitVariant& v = r_.lit_[n];
        r_.gl_.useProgram(v.program.id());
        if (prepared_[n]) return v;
        prepared_[n] = true;
        const ShaderProgram& p = v.program;
        glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(f_.viewProjection));
        glUniform3fv(p.uniform("uEye"), 1, glm::value_ptr(f_.view.eye));
        glUniform3fv(p.uniform("uSunDirection"), 1, glm::value_ptr(f_.sunDirection));
        glUniform3fv(p.uniform("uSunColour"), 1, glm::value_ptr(f_.sunColour));
        glUniform3fv(p.uniform("uAmbient"), 1, glm::value_ptr(f_.rs.ambientColour));
        glUniform3fv(p.uniform("uFogColour"), 1, glm::value_ptr(f_.rs.fogColour));
        glUniform1f(p.uniform("uFogDensity"), std::max(f_.rs.fogDensity, 0.f));
        return v;
    }

    void drawWith(const Draw& d, const std::vector<size_t>& chosen) {
        pos_.clear();
        dir_.clear();
        col_.clear();
        for (size_t i : chosen) {
            if (pos_.size() == MaxLights) break;
            pos_.push_back(f_.lights[i].position);
            dir_.push_back(f_.lights[i].direction);
            col_.push_back(f_.lights[i].colour);
        }
        const auto n = static_cast<GLsizei>(pos_.size());
        const LitVariant& v = use(pos_.size());
        if (n) {
            glUniform4fv(v.uPos, n, glm::value_ptr(pos_[0]));
            glUniform4fv(v.uDir, n, glm::value_ptr(dir_[0]));
            glUniform4fv(v.uCol, n, glm::value_ptr(col_[0]));
        }
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(v.uModel, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(v.uNormal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform3fv(v.uTint, 1, glm::value_ptr(d.renderer->colour));
        glUniform1f(v.uEmission, d.renderer->emission);
        d.mesh->mesh.draw(r_.gl_);
    }

    // A big mesh (the ground, a long road) would shade every light on every pixel;
    // drawn tile by tile, each part of the screen shades only the lights that reach it.
    void drawTiled(const Draw& d) {
        const Masks masks = tileMasks(d);
        // Tiles with the same lights are drawn together, in rectangles grown right
        // then down, as every draw runs the mesh's vertices again.
        std::array<bool, TilesX * TilesY> done{};
        auto fits = [&](int tx, int ty, uint32_t m) {
            const int k = ty * TilesX + tx;
            return masks[k] == Anything || (!done[k] && masks[k] == m);
        };
        r_.gl_.setScissor(true);
        for (int ty = 0; ty < TilesY; ++ty)
            for (int tx = 0; tx < TilesX; ++tx) {
                const uint32_t m = masks[ty * TilesX + tx];
                if (m == Anything || done[ty * TilesX + tx]) continue;
                int x1 = tx + 1, y1 = ty + 1;
                while (x1 < TilesX && fits(x1, ty, m))
                    ++x1;
                for (bool grow = true; grow && y1 < TilesY;) {
                    for (int x = tx; x < x1; ++x)
                        grow = grow && fits(x, y1, m);
                    if (grow) ++y1;
                }
                for (int y = ty; y < y1; ++y)
                    for (int x = tx; x < x1; ++x)
                        done[y * TilesX + x] = true;
                picked_.clear();
                for (size_t i : touching_)
                    if (m & (1u << i)) picked_.push_back(i);
                const ScreenBounds lo = f_.tile(tx, ty), hi = f_.tile(x1 - 1, y1 - 1);
                glScissor(static_cast<int>(lo.x0), static_cast<int>(lo.y0),
                          static_cast<int>(hi.x1 - lo.x0), static_cast<int>(hi.y1 - lo.y0));
                drawWith(d, picked_);
                ++r_.stats_.tiles;
            }
        r_.gl_.setScissor(false);
    }

    // Each tile's lights as a mask; tiles the mesh cannot cover go with any.
    static constexpr uint32_t Anything = ~0u;
    static_assert(MaxSceneLights <= 31, "light masks are 32 bits, one value for any");
    using Masks = std::array<uint32_t, TilesX * TilesY>;
    Masks tileMasks(const Draw& d) const {
        const ScreenBounds covered = f_.onScreen(d.centre, d.radius);
        Masks masks{};
        for (int ty = 0; ty < TilesY; ++ty)
            for (int tx = 0; tx < TilesX; ++tx) {
                const ScreenBounds tile = f_.tile(tx, ty);
                uint32_t& m = masks[ty * TilesX + tx];
                if (!tile.overlaps(covered)) {
                    m = Anything;
                    continue;
                }
                for (size_t i : touching_)
                    if (reach_[i].overlaps(tile)) m |= 1u << i;
            }
        return masks;
    }

    SceneRenderer& r_;
    const Frame& f_;
    std::array<bool, MaxLights + 1> prepared_{};
    std::vector<ScreenBounds> reach_;  // where each light can reach on screen
    std::vector<size_t> touching_, picked_;
    std::vector<glm::vec4> pos_, dir_, col_;
};

void SceneRenderer::render(const Engine& engine, int width, int height) {
    stats_ = {};
    profiler_.beginFrame();
    gl_.forget();
    if (width <= 0 || height <= 0) return;
    const RenderSettings defaults;
    const RenderSettings& rs =
        engine.system<RenderSettings>() ? *engine.system<RenderSettings>() : defaults;
    profiler_.begin(Prepare);
    const Frame frame(engine, rs, width, height);
    stats_.lights = static_cast<int>(frame.lights.size());
    std::vector<Draw> draws = visibleMeshes(engine, frame);

    profiler_.begin(Opaque);
    clearToSky(frame);
    if (litValid()) drawMeshes(draws, frame);
    profiler_.begin(Sky);
    if (sky_.valid()) drawSky(frame);
    profiler_.begin(Ui);
    for (auto& overlay : overlays_)
        overlay->draw(engine, gl_, width, height);
    profiler_.end();
    if (++frame_ % 600 == 0) meshes_.collect();
}

void SceneRenderer::clearToSky(const Frame& frame) const {
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(frame.rs.skyColour.x, frame.rs.skyColour.y, frame.rs.skyColour.z, 1.f);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::drawMeshes(const std::vector<Draw>& draws, const Frame& frame) {
    gl_.setDepthTest(true);
    gl_.setDepthFunc(GL_LESS);
    gl_.setDepthWrite(true);
    gl_.setCulling(true);
    LitPass pass(*this, frame);
    for (const Draw& d : draws)
        pass.draw(d);
    gl_.setCulling(false);
    gl_.setDepthTest(false);
}

std::vector<SceneRenderer::Draw> SceneRenderer::visibleMeshes(const Engine& engine,
                                                              const Frame& frame) {
    const FrustumTest frustum(frame.viewProjection);
    std::vector<Draw> draws;
    for (const auto& object : engine.objects()) {
        if (!object || object->destroyed() || !object->activeInHierarchy()) continue;
        for (MeshRenderer* r : object->getComponents<MeshRenderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            const MeshCache::Cached* mesh = meshes_.meshFor(*r);
            if (!mesh) continue;
            Mat4 model = object->transform().localToWorld();
            if (r->shape != MeshRenderer::Shape::Custom) model = glm::scale(model, r->size);
            const Vec3 centre =
                Vec3(model * glm::vec4(0.5f * (mesh->boundsMin + mesh->boundsMax), 1.f));
            const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                          glm::length(Vec3(model[2]))});
            const float radius = 0.5f * glm::length(mesh->boundsMax - mesh->boundsMin) * scale;
            if (!frustum.visible(centre, radius)) {
                ++stats_.culled;
                continue;
            }
            draws.push_back({mesh, r, model, centre, radius,
                             glm::dot(centre - frame.view.eye, frame.view.forward) - radius});
        }
    }
    // Near to far, so that hidden pixels fail the depth test before they are shaded.
    std::sort(draws.begin(), draws.end(),
              [](const Draw& a, const Draw& b) { return a.depth < b.depth; });
    return draws;
}

void SceneRenderer::drawSky(const Frame& frame) {
    // Drawn last at the far plane, so only pixels no mesh covers are shaded.
    const RenderSettings& rs = frame.rs;
    gl_.setDepthTest(true);
    gl_.setDepthFunc(GL_LEQUAL);
    gl_.setDepthWrite(false);
    gl_.setCulling(false);
    gl_.useProgram(sky_.id());
    const Vec3 horizon = glm::mix(rs.skyColour, rs.fogColour, 0.75f);
    glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(frame.viewProjection)));
    glUniform3fv(sky_.uniform("uSky"), 1, glm::value_ptr(rs.skyColour));
    glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(sky_.uniform("uSunDirection"), 1, glm::value_ptr(frame.sunDirection));
    glUniform3fv(sky_.uniform("uSunColour"), 1, glm::value_ptr(frame.sunColour));
    gl_.bindVertexArray(emptyVao_);
    gl_.drawArrays(0, 3);
    gl_.setDepthWrite(true);
    gl_.setDepthTest(false);
}

}  // namespace hw::render

#include "render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderSettings.h"
#include "render/RenderView.h"

namespace hw::render {
namespace {

constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColour;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColour = aColour;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* LitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColour;
out vec4 fragColour;
uniform vec3 uTint;
uniform float uEmission;
uniform vec3 uEye;
uniform vec3 uSunDirection;   // where sunlight travels
uniform vec3 uSunColour;      // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz position, w: 1 point, 2 spot
uniform vec4 uLightDirection[8]; // xyz direction, w: cosine of the cone's edge
uniform vec4 uLightColour[8];    // rgb colour times intensity, a: range
void main() {
    vec3 base = vColour * uTint;
    vec3 n = normalize(vNormal);
    // Hemisphere ambient: faces turned to the sky get more of it.
    vec3 light = uAmbient * (0.65 + 0.35 * n.y);
    light += uSunColour * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float range = uLightColour[i].a;
        float fade = clamp(1.0 - d / range, 0.0, 1.0);
        fade *= fade;
        if (uLightPosition[i].w > 1.5) {
            float c = dot(-l, uLightDirection[i].xyz);
            float edge = uLightDirection[i].w;
            fade *= smoothstep(edge, mix(edge, 1.0, 0.35), c);
        }
        light += uLightColour[i].rgb * fade * max(dot(n, l), 0.0);
    }
    vec3 colour = base * light + base * uEmission;
    float dist = length(vWorld - uEye);
    float f = uFogDensity * dist;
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

struct GpuLight {
    glm::vec4 position, direction, colour;
    float distance;
};

}  // namespace

SceneRenderer::SceneRenderer(bool gles) {
    lit_ = ShaderProgram::Build("lit", gles, LitVertex, LitFragment);
    sky_ = ShaderProgram::Build("sky", gles, SkyVertex, SkyFragment);
    glGenVertexArrays(1, &emptyVao_);
}

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void SceneRenderer::addOverlay(std::unique_ptr<OverlayPass> overlay) {
    if (overlay) overlays_.push_back(std::move(overlay));
}

void SceneRenderer::render(const Engine& engine, int width, int height) {
    stats_ = {};
    if (width <= 0 || height <= 0) return;
    const RenderSettings defaults;
    const RenderSettings& rs =
        engine.system<RenderSettings>() ? *engine.system<RenderSettings>() : defaults;
    const RenderView view = RenderView::For(engine, static_cast<float>(width) / height);
    const Mat4 viewProjection = view.viewProjection();

    // The scene's directional light, when it has one, is the sun.
    Vec3 sunDirection = rs.sunDirection;
    Vec3 sunColour = rs.sunColour * rs.sunIntensity;
    std::vector<GpuLight> lights;
    for (LightSource* l : engine.findObjectsOfType<LightSource>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0.f) continue;
        const Transform& t = l->transform();
        if (l->type == LightSource::Type::Directional) {
            sunDirection = t.forward();
            sunColour = l->colour * l->intensity;
            continue;
        }
        const Vec3 p = t.position();
        const bool spot = l->type == LightSource::Type::Spot;
        const float edge = std::cos(glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f));
        lights.push_back({glm::vec4(p, spot ? 2.f : 1.f), glm::vec4(t.forward(), edge),
                          glm::vec4(l->colour * l->intensity, std::max(l->range, 0.01f)),
                          glm::length(p - view.eye) - l->range});
    }
    // The lights that reach closest to the camera matter most.
    std::sort(lights.begin(), lights.end(),
              [](const GpuLight& a, const GpuLight& b) { return a.distance < b.distance; });
    if (lights.size() > MaxSceneLights) lights.resize(MaxSceneLights);
    stats_.lights = static_cast<int>(lights.size());

    glViewport(0, 0, width, height);
    glClearColor(rs.skyColour.x, rs.skyColour.y, rs.skyColour.z, 1.f);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (lit_.valid()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // meshes wind clockwise seen from the front (left-handed space)
        lit_.use();
        glUniformMatrix4fv(lit_.uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(lit_.uniform("uEye"), 1, glm::value_ptr(view.eye));
        glUniform3fv(lit_.uniform("uSunDirection"), 1, glm::value_ptr(sunDirection));
        glUniform3fv(lit_.uniform("uSunColour"), 1, glm::value_ptr(sunColour));
        glUniform3fv(lit_.uniform("uAmbient"), 1, glm::value_ptr(rs.ambientColour));
        glUniform3fv(lit_.uniform("uFogColour"), 1, glm::value_ptr(rs.fogColour));
        glUniform1f(lit_.uniform("uFogDensity"), std::max(rs.fogDensity, 0.f));
        const int uCount = lit_.uniform("uLightCount"), uPos = lit_.uniform("uLightPosition");
        const int uDir = lit_.uniform("uLightDirection"), uCol = lit_.uniform("uLightColour");
        const int uModel = lit_.uniform("uModel"), uNormal = lit_.uniform("uNormalMatrix");
        const int uTint = lit_.uniform("uTint"), uEmission = lit_.uniform("uEmission");
        const FrustumTest frustum(viewProjection);

        struct Draw {
            const MeshCache::Cached* mesh;
            const MeshRenderer* renderer;
            Mat4 model;
            Vec3 centre;
            float radius;
            float depth;
        };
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
                const float scale =
                    std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                              glm::length(Vec3(model[2]))});
                const float radius = 0.5f * glm::length(mesh->boundsMax - mesh->boundsMin) * scale;
                if (!frustum.visible(centre, radius)) {
                    ++stats_.culled;
                    continue;
                }
                draws.push_back({mesh, r, model, centre, radius,
                                 glm::dot(centre - view.eye, view.forward) - radius});
            }
        }
        // Near to far, so that hidden pixels fail the depth test before they are shaded.
        std::sort(draws.begin(), draws.end(),
                  [](const Draw& a, const Draw& b) { return a.depth < b.depth; });

        std::vector<glm::vec4> pos, dir, col;
        for (const Draw& d : draws) {
            // Only the lights whose reach touches this mesh are shaded for it.
            pos.clear();
            dir.clear();
            col.clear();
            for (const auto& l : lights)
                if (pos.size() < MaxLights &&
                    glm::length(Vec3(l.position) - d.centre) < l.colour.w + d.radius) {
                    pos.push_back(l.position);
                    dir.push_back(l.direction);
                    col.push_back(l.colour);
                }
            const auto n = static_cast<GLsizei>(pos.size());
            glUniform1i(uCount, n);
            if (n) {
                glUniform4fv(uPos, n, glm::value_ptr(pos[0]));
                glUniform4fv(uDir, n, glm::value_ptr(dir[0]));
                glUniform4fv(uCol, n, glm::value_ptr(col[0]));
            }
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(d.model));
            glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(normal));
            glUniform3fv(uTint, 1, glm::value_ptr(d.renderer->colour));
            glUniform1f(uEmission, d.renderer->emission);
            d.mesh->mesh.draw();
            ++stats_.drawn;
        }
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }

    if (sky_.valid()) {
        // Drawn last at the far plane, so only pixels no mesh covers are shaded.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        sky_.use();
        const Vec3 horizon = glm::mix(rs.skyColour, rs.fogColour, 0.75f);
        glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(glm::inverse(viewProjection)));
        glUniform3fv(sky_.uniform("uSky"), 1, glm::value_ptr(rs.skyColour));
        glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(horizon));
        glUniform3fv(sky_.uniform("uSunDirection"), 1, glm::value_ptr(sunDirection));
        glUniform3fv(sky_.uniform("uSunColour"), 1, glm::value_ptr(sunColour));
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }

    for (auto& overlay : overlays_)
        overlay->draw(engine, width, height);
    if (++frame_ % 600 == 0) meshes_.collect();
}

}  // namespace hw::render

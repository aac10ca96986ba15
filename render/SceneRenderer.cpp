#include "render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderSettings.h"
#include "engine/scene/SignText.h"
#include "render/RenderView.h"
#include "render/WorldShaders.h"

namespace hw::render {
namespace {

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

// The smallest easy sphere around a spot's cone (half angle below 90 degrees): centred
// half-way along the beam, it holds the apex and the far cap.
void BoundSpot(Vec3& centre, float& radius, const Vec3& position, const Vec3& forward, float range,
               float halfAngle) {
    const float c = std::cos(glm::radians(halfAngle));
    if (c <= 0.f) return;
    centre = position + forward * (0.5f * range);
    radius = range * std::sqrt(std::max(0.25f, 1.25f - c));
}

// The world box and sphere of a local box placed by `model`.
void Place(const Mat4& model, const Vec3& lo, const Vec3& hi, Vec3& worldLo, Vec3& worldHi,
           Vec3& centre, float& radius) {
    worldLo = Vec3(1e30f);
    worldHi = Vec3(-1e30f);
    for (int k = 0; k < 8; ++k) {
        const Vec3 c((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const Vec3 w = Vec3(model * Vec4(c, 1.f));
        worldLo = glm::min(worldLo, w);
        worldHi = glm::max(worldHi, w);
    }
    centre = 0.5f * (worldLo + worldHi);
    radius = 0.5f * glm::length(worldHi - worldLo);
}

}  // namespace

// What one frame is drawn with: the view, the sun and sky, the fog, the lights.
struct SceneRenderer::Frame {
    const RenderSettings& rs;
    int width, height;
    RenderView view;
    Mat4 viewProjection;
    FrustumTest frustum;
    Vec3 sunDirection, sunColour;
    SkyDome::Look sky;
    float fogEnd = 1e30f;
    float pixelsPerRadius = 1.f;  // a sphere's width in pixels at 1 m, per metre of radius
    float groundY = 0.f;          // under the eye

    Frame(const Engine& engine, const RenderSettings& settings, int w, int h)
        : rs(settings),
          width(w),
          height(h),
          view(RenderView::For(engine, static_cast<float>(w) / static_cast<float>(h))),
          viewProjection(view.viewProjection()),
          frustum(viewProjection),
          sunDirection(rs.sunDirection),
          sunColour(rs.sunColour * rs.sunIntensity) {
        pixelsPerRadius = view.projection[1][1] * static_cast<float>(h);
        // Past this the fog hides everything (exp-squared fog at 99.5 %).
        if (rs.fogDensity > 0.f) fogEnd = 2.3f / rs.fogDensity;
    }
};

// One instanced draw: a mesh's part of one surface and its copies this frame, nearest first.
struct SceneRenderer::Batch {
    const GpuMesh* mesh = nullptr;
    Surface surface = Surface::Plain;
    unsigned texture = 0;  // a sign's, in place of its surface's
    bool ground = false;
    bool huge = false;  // the far land: drawn after the rest of the ground
    bool lit = false;
    float depth = 0.f;  // of its nearest copy's nearest point along the view
    Vec3 lo{0.f}, hi{0.f};
    std::vector<std::pair<float, GpuInstance>> items;
    size_t first = 0;  // into the frame's instance buffer
};

SceneRenderer::SceneRenderer(bool gles, ProgramCache* cache)
    : profiler_({"prepare", "lights", "opaque", "decals", "ui", "present"}, {"prepare", "present"},
                gl_),
      decals_(ShaderProgram::Build("decals", gles, WorldShaders::DecalVertex,
                                   WorldShaders::DecalFragment, cache)),
      sky_(gles, cache),
      shadows_(decals_),
      lightMap_(decals_) {
    for (int textured = 0; textured < 2; ++textured)
        for (int lights = textured ? 0 : 0; lights < 1 + textured; ++lights) {
            LitProgram& p = program(textured != 0, lights != 0);
            p.program = ShaderProgram::Build(
                std::string("lit") + (textured ? ", textured" : "") + (lights ? ", lights" : ""),
                gles, WorldShaders::LitVertex(textured != 0, lights != 0),
                WorldShaders::LitFragment(textured != 0, lights != 0), cache);
            const ShaderProgram& s = p.program;
            p.uViewProjection = s.uniform("uViewProjection");
            p.uEye = s.uniform("uEye");
            p.uSunDirection = s.uniform("uSunDirection");
            p.uSunColour = s.uniform("uSunColour");
            p.uAmbient = s.uniform("uAmbient");
            p.uSurface = s.uniform("uSurface");
            p.uLightMap = s.uniform("uLightMap");
            p.uMapOrigin = s.uniform("uMapOrigin");
            p.uMapU = s.uniform("uMapU");
            p.uMapV = s.uniform("uMapV");
            p.uMapGround = s.uniform("uMapGround");
            p.uStanding = s.uniform("uStanding");
            p.uWindowGlow = s.uniform("uWindowGlow");
            p.uFogColour = s.uniform("uFogColour");
            p.uFogDensity = s.uniform("uFogDensity");
        }
    glGenBuffers(1, &instanceBuffer_);
    // Half grey: the textures store colours at half their value.
    const unsigned char grey[4] = {128, 128, 128, 0};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
    // Sampled as the surfaces' textures are, so that the software rasterizer runs the same
    // compiled shader for it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (white_) glDeleteTextures(1, &white_);
}

bool SceneRenderer::valid() const {
    for (const LitProgram& p : lit_)
        if (!p.program.valid()) return false;
    return sky_.valid() && shadows_.valid() && lightMap_.valid();
}

void SceneRenderer::addOverlay(std::unique_ptr<OverlayPass> overlay) {
    if (overlay) overlays_.push_back(std::move(overlay));
}

size_t SceneRenderer::gpuBytes() const {
    return meshes_.bytes() + merge_.bytes() + surfaces_.bytes() + signs_.bytes();
}

void SceneRenderer::render(const Engine& engine, int width, int height) {
    stats_ = {};
    profiler_.beginFrame();
    gl_.forget();
    if (width <= 0 || height <= 0) return;
    ++frame_;
    const RenderSettings defaults;
    const RenderSettings& rs =
        engine.system<RenderSettings>() ? *engine.system<RenderSettings>() : defaults;

    profiler_.begin(Prepare);
    Frame frame(engine, rs, width, height);
    gatherLights(engine, frame);
    frame.sky = SkyDome::For(rs.skyColour, rs.fogColour, frame.sunDirection, frame.sunColour);
    merge_.update(engine, frame_);

    profiler_.begin(Lights);
    stats_.lights = lightMap_.draw(gl_, frame.view.eye, frame.view.forward, frame.groundY, lights_);
    gatherMeshes(engine, frame);

    profiler_.begin(Opaque);
    drawOpaque(frame);
    sky_.draw(gl_, frame.viewProjection, frame.view.eye, frame.view.farClip, frame.sky);

    profiler_.begin(Decals);
    shadows_.draw(engine, gl_, frame.viewProjection, frame.view.eye, std::min(frame.fogEnd, 250.f));
    stats_.shadows = shadows_.drawn();
    gl_.setDepthTest(false);

    profiler_.begin(Ui);
    for (auto& overlay : overlays_)
        overlay->draw(engine, gl_, width, height);
    profiler_.end();
    if (frame_ % 600 == 0) {
        meshes_.collect();
        signs_.collect(frame_ - 600);
    }
}

void SceneRenderer::gatherLights(const Engine& engine, Frame& frame) {
    lights_.clear();
    const auto* live = LiveList<LightSource>::Find(engine);
    for (size_t i = 0; live && i < live->size(); ++i) {
        const LightSource& l = (*live)[i];
        if (l.intensity <= 0.f) continue;
        const Transform& t = l.transform();
        // The scene's directional light, when it has one, is the sun.
        if (l.type == LightSource::Type::Directional) {
            frame.sunDirection = t.forward();
            frame.sunColour = l.colour * l.intensity;
            continue;
        }
        const bool spot = l.type == LightSource::Type::Spot;
        const float range = std::max(l.range, 0.01f);
        const float half = spot ? std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f : 180.f;
        // Far in the fog, or out of sight, a light shows on nothing drawn.
        Vec3 centre = t.position();
        float radius = range;
        if (spot) BoundSpot(centre, radius, t.position(), t.forward(), range, half);
        if (glm::length(centre - frame.view.eye) - radius > frame.fogEnd ||
            !frame.frustum.visible(centre, radius))
            continue;
        // A lamp beside another that shines the same way with the same beam (a pair of
        // headlamps) is drawn as one with both their light.
        bool joined = false;
        for (LightMap::Light& c : lights_)
            if (spot && c.halfAngle < 90.f && glm::length(c.position - t.position()) < 2.5f &&
                glm::dot(c.forward, t.forward()) > 0.995f &&
                std::abs(c.range - range) < 0.01f * range && std::abs(c.halfAngle - half) < 0.5f) {
                c.position = 0.5f * (c.position + t.position());
                c.colour += l.colour * l.intensity;
                joined = true;
                break;
            }
        if (!joined)
            lights_.push_back({t.position(), t.forward(), l.colour * l.intensity, range, half});
    }
    // The ground under the eye carries the map: the world's solid things straight below.
    frame.groundY = frame.view.eye.y - 6.f;
    if (!lights_.empty())
        if (PhysicsWorld* physics = PhysicsWorld::Find(engine))
            if (auto hit =
                    physics->raycast(frame.view.eye, -math::Up, 60.f, CollisionGroup::Default))
                frame.groundY = hit->point.y;
}

void SceneRenderer::addInstances(Frame& frame, const SplitMesh& mesh, const Mat4& model,
                                 const Vec3& tint, float glow, unsigned texture) {
    Vec3 lo, hi, centre;
    float radius = 0.f;
    Place(model, mesh.boundsMin, mesh.boundsMax, lo, hi, centre, radius);
    if (!frame.frustum.visible(centre, radius)) {
        ++stats_.culled;
        return;
    }
    const float distance = glm::length(centre - frame.view.eye);
    // Hidden by the fog, or too small to see from here.
    const float smallest = SmallestPixels * (glow > 0.3f ? 0.25f : 1.f);
    if (distance - radius > frame.fogEnd || radius * frame.pixelsPerRadius < smallest * distance) {
        ++stats_.culled;
        return;
    }
    const float depth = glm::dot(centre - frame.view.eye, frame.view.forward) - radius;
    const GpuInstance instance = GpuInstance::Of(model, tint, glow);
    for (const MeshPart& part : mesh.parts) {
        // The frame's batch of this part (or of the sign's texture), made at its first copy.
        const bool made = texture ? signBatches_.count(texture) != 0 : part.batchFrame == frame_;
        if (!made) {
            if (order_.size() == batches_.size()) batches_.emplace_back();
            const size_t index = order_.size();
            if (texture) {
                signBatches_[texture] = index;
            } else {
                part.batch = static_cast<int>(index);
                part.batchFrame = frame_;
            }
            order_.push_back(index);
            Batch& b = batches_[index];
            b.mesh = &part.mesh;
            b.surface = part.surface;
            b.texture = texture;
            b.ground = IsGround(part.surface);
            b.huge = false;
            b.lit = false;
            b.depth = 1e30f;
            b.lo = lo;
            b.hi = hi;
            b.items.clear();
        }
        Batch& b = batches_[texture ? signBatches_[texture] : static_cast<size_t>(part.batch)];
        b.depth = std::min(b.depth, depth);
        b.huge = b.huge || radius > 1000.f;
        b.lo = glm::min(b.lo, lo);
        b.hi = glm::max(b.hi, hi);
        b.items.emplace_back(depth, instance);
    }
    ++stats_.instances;
}

void SceneRenderer::gatherMeshes(const Engine& engine, Frame& frame) {
    order_.clear();
    signBatches_.clear();
    // The merged pieces, each as one copy of its mesh.
    merge_.forEach([&](const StaticBatch& batch, const StaticMerge::Merged& m) {
        if (!batch.isActiveAndEnabled()) return;
        addInstances(frame, m.mesh, batch.transform().localToWorld(), Vec3(1.f), 0.f);
        ++stats_.merged;
    });
    const auto* live = LiveList<MeshRenderer>::Find(engine);
    for (size_t i = 0; live && i < live->size(); ++i) {
        const MeshRenderer& r = (*live)[i];
        if (r.batch()) continue;  // drawn with its piece
        const SplitMesh* mesh = meshes_.meshFor(r);
        if (!mesh) continue;
        Mat4 model = r.transform().localToWorld();
        if (r.shape != MeshRenderer::Shape::Custom) model = glm::scale(model, r.size);
        addInstances(frame, *mesh, model, r.colour, r.emission);
    }
    // The signs' faces, each on its words' texture.
    if (const auto* signs = LiveList<SignText>::Find(engine))
        for (size_t i = 0; i < signs->size(); ++i) {
            const SignText& s = (*signs)[i];
            if (s.text().empty()) continue;
            const unsigned texture = signs_.textureFor(s, frame_);
            if (!texture) continue;
            const Mat4 model = glm::scale(s.transform().localToWorld(), Vec3(s.size, 1.f));
            addInstances(frame, signs_.quad(), model, Vec3(1.f), s.glow, texture);
        }

    // What each batch needs: the light map where a lamp's light reaches it.
    for (size_t i : order_) {
        Batch& b = batches_[i];
        b.lit = !lightMap_.empty() && lightMap_.reaches(b.lo, b.hi);
    }
    // What stands first, then the ground, the road before the verges and the grass, the far
    // land last; within each, by shader and texture, then front to back.
    std::sort(order_.begin(), order_.end(), [&](size_t x, size_t y) {
        const Batch &a = batches_[x], &b = batches_[y];
        if (a.ground != b.ground) return b.ground;
        if (a.huge != b.huge) return b.huge;
        if (a.surface != b.surface) return a.surface < b.surface;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.lit != b.lit) return a.lit;
        return a.depth < b.depth;
    });
    instances_.clear();
    for (size_t i : order_) {
        Batch& b = batches_[i];
        std::sort(b.items.begin(), b.items.end(),
                  [](const auto& p, const auto& q) { return p.first < q.first; });
        b.first = instances_.size();
        for (const auto& item : b.items)
            instances_.push_back(item.second);
    }
    stats_.batches = static_cast<int>(order_.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(GpuInstance)),
                 instances_.empty() ? nullptr : instances_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::use(LitProgram& p, const Frame& frame) {
    gl_.useProgram(p.program.id());
    if (p.preparedThisFrame) return;
    p.preparedThisFrame = true;
    const RenderSettings& rs = frame.rs;
    glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform3fv(p.uEye, 1, glm::value_ptr(frame.view.eye));
    glUniform3fv(p.uSunDirection, 1, glm::value_ptr(frame.sunDirection));
    glUniform3fv(p.uSunColour, 1, glm::value_ptr(frame.sunColour));
    glUniform3fv(p.uAmbient, 1, glm::value_ptr(rs.ambientColour));
    glUniform1i(p.uSurface, SurfaceUnit);
    // Windows light up as the day goes.
    const float day =
        std::clamp(std::max({frame.sunColour.x, frame.sunColour.y, frame.sunColour.z}), 0.f, 1.f);
    const Vec3 glow = Vec3(1.f, 0.82f, 0.55f) * (0.9f * (1.f - day) * (1.f - day));
    glUniform3fv(p.uWindowGlow, 1, glm::value_ptr(glow));
    glUniform3fv(p.uFogColour, 1, glm::value_ptr(frame.sky.horizon));
    const float k = std::max(rs.fogDensity, 0.f);
    glUniform1f(p.uFogDensity, k * k * 1.44269504f);
    glUniform1i(p.uLightMap, LightMapUnit);
    const Vec3 origin = lightMap_.origin(), u = lightMap_.u(), v = lightMap_.v();
    glUniform3fv(p.uMapOrigin, 1, glm::value_ptr(origin));
    glUniform3fv(p.uMapU, 1, glm::value_ptr(u));
    glUniform3fv(p.uMapV, 1, glm::value_ptr(v));
    glUniform1f(p.uMapGround, lightMap_.groundY() - frame.view.eye.y);
}

void SceneRenderer::drawOpaque(const Frame& frame) {
    glViewport(0, 0, frame.width, frame.height);
    const Vec3 clear = frame.sky.horizon;
    glClearColor(clear.x, clear.y, clear.z, 1.f);
    glClearDepthf(1.f);
    gl_.setDepthWrite(true);
    gl_.setScissor(false);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (LitProgram& p : lit_)
        p.preparedThisFrame = false;
    if (order_.empty()) return;
    gl_.setDepthTest(true);
    gl_.setDepthFunc(GL_LESS);
    gl_.setCulling(true);
    gl_.setBlend(GlState::Blend::Off);
    if (!lightMap_.empty()) gl_.bindTexture(LightMapUnit, lightMap_.texture());
    for (size_t i : order_) {
        const Batch& b = batches_[i];
        unsigned texture = b.texture ? b.texture : surfaces_.texture(b.surface);
        if (!texture && b.lit) texture = white_;
        if (texture) gl_.bindTexture(SurfaceUnit, texture);
        LitProgram& p = program(texture != 0, b.lit);
        use(p, frame);
        if (b.lit) glUniform1f(p.uStanding, b.ground ? 0.f : 1.f);
        // A sign's face lies a hair in front of its board: pulled to the front, so that
        // the board never shows through it at a slant or far away.
        gl_.setPolygonOffset(b.texture != 0);
        b.mesh->bind(gl_, instanceBuffer_, b.first * sizeof(GpuInstance));
        b.mesh->draw(gl_, static_cast<int>(b.items.size()));
    }
    gl_.setPolygonOffset(false);
    gl_.setCulling(false);
}

}  // namespace hw::render

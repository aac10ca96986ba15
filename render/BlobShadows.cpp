#include "render/BlobShadows.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hw::render {
namespace {

constexpr float Reach = 6.f;       // metres below a body's centre the ground is looked for
constexpr float Margin = 0.6f;     // the soft edge outside the footprint
constexpr float FadeHeight = 3.f;  // the shadow is gone once the body is this high
constexpr float Lift = 0.03f;      // over the ground, against depth fighting

// The footprint of a body's solid boxes in its own space: x and z bounds, lowest y.
struct Footprint {
    Vec3 lo{1e30f}, hi{-1e30f};
    bool any = false;
};

void Collect(const GameObject& object, const Rigidbody& body, const Mat4& worldToBody,
             Footprint& f) {
    if (!object.activeInHierarchy()) return;
    const Mat4 toBody = worldToBody * object.transform().localToWorld();
    for (const auto& c : object.components()) {
        const auto* box = dynamic_cast<const BoxCollider*>(c.get());
        if (!box || !box->isActiveAndEnabled() || box->isTrigger()) continue;
        const Vec3 h = 0.5f * box->size();
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner = box->center() + h * Vec3((k & 1) ? 1.f : -1.f, (k & 2) ? 1.f : -1.f,
                                                         (k & 4) ? 1.f : -1.f);
            const Vec3 p = Vec3(toBody * Vec4(corner, 1.f));
            f.lo = glm::min(f.lo, p);
            f.hi = glm::max(f.hi, p);
            f.any = true;
        }
    }
    for (const Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        if (const auto* other = o.getComponent<Rigidbody>(); other && other != &body) continue;
        Collect(o, body, worldToBody, f);
    }
}

}  // namespace

bool BlobShadows::Of(const Engine& engine, const Rigidbody& body, Blob& out) {
    Footprint f;
    Collect(body.gameObject(), body, body.transform().worldToLocal(), f);
    if (!f.any) return false;
    const Mat4 toWorld = body.transform().localToWorld();
    const Vec3 middle = Vec3(toWorld * Vec4(0.5f * (f.lo + f.hi), 1.f));
    PhysicsWorld* physics = PhysicsWorld::Find(engine);
    if (!physics) return false;
    // The ground: the world's solid things straight below, past the body's own colliders.
    const auto hit =
        physics->raycastIgnoring(body, middle, -math::Up, Reach, CollisionGroup::Default);
    if (!hit) return false;
    const Vec3 n = glm::normalize(hit->normal);
    const float height = glm::dot(Vec3(toWorld * Vec4(0.f, f.lo.y, 0.f, 1.f)) - hit->point, n);
    // A body's solid boxes start a little over its wheels; past that the shadow fades.
    out.darkness = 0.7f * std::clamp(1.f - std::max(height - 1.f, 0.f) / FadeHeight, 0.f, 1.f);
    if (out.darkness <= 0.f) return false;
    // The footprint's axes laid on the ground plane, grown by the soft edge.
    auto onGround = [&](const Vec3& v) { return v - n * glm::dot(v, n); };
    const Vec3 ax = onGround(Vec3(toWorld[0])), az = onGround(Vec3(toWorld[2]));
    const float hx = 0.5f * (f.hi.x - f.lo.x) + Margin, hz = 0.5f * (f.hi.z - f.lo.z) + Margin;
    // Full darkness to a margin inside the footprint's edge, fading out to a margin past it.
    out.inner =
        Vec2(std::max(0.f, hx - 1.5f * Margin) / hx, std::max(0.f, hz - 1.5f * Margin) / hz);
    const Vec3 centre = onGround(middle - hit->point) + hit->point + n * Lift;
    out.place = Mat4(Vec4(glm::normalize(ax) * hx, 0.f), Vec4(n, 0.f),
                     Vec4(glm::normalize(az) * hz, 0.f), Vec4(centre, 1.f));
    return true;
}

BlobShadows::BlobShadows(const ShaderProgram& decals) : program_(decals) {
    const Vec3 quad[6] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, 1}, {1, 0, -1}};
    quad_ = PositionArray(quad);
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(4 + a);
        glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<void*>(a * sizeof(Vec4)));
        glVertexAttribDivisor(4 + a, 1);
    }
    glBindVertexArray(0);
}

BlobShadows::~BlobShadows() {
    if (instances_) glDeleteBuffers(1, &instances_);
}

void BlobShadows::draw(const Engine& engine, GlState& gl, const Mat4& viewProjection,
                       const Vec3& eye, float range) {
    drawn_ = 0;
    const auto* bodies = LiveList<Rigidbody>::Find(engine);
    if (!valid() || !bodies) return;
    blobs_.clear();
    for (size_t i = 0; i < bodies->size(); ++i) {
        const Rigidbody& body = (*bodies)[i];
        if (glm::length(body.transform().position() - eye) > range) continue;
        Blob b;
        if (!Of(engine, body, b)) continue;
        const GpuInstance g = GpuInstance::Of(b.place, Vec3(b.darkness, b.inner), 0.f);
        blobs_.push_back(g);
    }
    if (blobs_.empty()) return;
    gl.setDepthTest(true);
    gl.setDepthFunc(GL_LEQUAL);
    gl.setDepthWrite(false);
    gl.setCulling(false);
    gl.setBlend(GlState::Blend::Multiply);
    gl.setPolygonOffset(true);
    gl.useProgram(program_.id());
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform1f(program_.uniform("uMap"), 0.f);
    gl.bindVertexArray(quad_.vao());
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs_.size() * sizeof(GpuInstance)),
                 blobs_.data(), GL_STREAM_DRAW);
    gl.drawArraysInstanced(0, 6, static_cast<int>(blobs_.size()));
    drawn_ = static_cast<int>(blobs_.size());
    gl.setPolygonOffset(false);
    gl.setBlend(GlState::Blend::Off);
    gl.setDepthWrite(true);
}

}  // namespace hw::render

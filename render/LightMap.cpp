/*
 * Adds up the frame's lights in a small top-down texture of the ground, and tells which boxes they
 * reach. The constructor makes the texture, its framebuffer and a quad; draw() lays the map out
 * from the eye, then draws the quad once per light, scissored to that light's footprint. The same
 * call sets the map's placement and the list behind reaches(), so it comes before either is read.
 */
#include "render/LightMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace hw::render {
namespace {}  // namespace

LightMap::LightMap(const ShaderProgram& decals) : program_(decals) {
    if (!program_.valid()) return;
    uMap_ = program_.uniform("uMap");
    uOrigin_ = program_.uniform("uOrigin");
    uAxisX_ = program_.uniform("uAxisX");
    uAxisZ_ = program_.uniform("uAxisZ");
    uPosition_ = program_.uniform("uPosition");
    uDirection_ = program_.uniform("uDirection");
    uColour_ = program_.uniform("uColour");
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size, Size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("The light map cannot be drawn into; lamps and headlights will not show");
        glDeleteFramebuffers(1, &framebuffer_);
        // Without a framebuffer valid() is false, and draw() returns at once.
        framebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A quad over the whole map (x, y from 0 to 1); the scissor keeps each light to its
    // footprint.
    const Vec3 corners[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad_ = PositionArray(corners);
    glBindVertexArray(0);
}

LightMap::~LightMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

// Clamping a light's centre to the box gives the box's nearest point. If that is 6 and 8 m off
// along two axes, the squared distance is 100 and a range of 10 just reaches it.
bool LightMap::reaches(const Vec3& lo, const Vec3& hi) const {
    for (const Vec4& r : reach_) {
        const Vec3 c(r);
        const Vec3 nearest = glm::clamp(c, lo, hi);
        if (glm::dot(nearest - c, nearest - c) <= r.w * r.w) return true;
    }
    return false;
}

int LightMap::draw(GlState& gl, const Vec3& eye, const Vec3& forward, float groundY,
                   const std::vector<Light>& lights) {
    // Emptied before the early return, so that no light of an earlier frame still counts as
    // reaching.
    reach_.clear();
    if (!valid() || lights.empty()) return 0;
    // The map's axes: along the view over the ground, and to its right.
    Vec3 f(forward.x, 0.f, forward.z);
    // A view straight up or down has no length left once flattened, and cannot be normalised.
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : math::Forward;
    const Vec3 right(f.z, 0.f, -f.x);
    groundY_ = groundY;
    // Puts the eye at (0.5, 0.125) on the map: 96 m from either side, 24 m from the near edge and
    // 168 m from the far one.
    const Vec3 corner = Vec3(eye.x, groundY, eye.z) - f * Behind - right * (0.5f * Extent);
    origin_ = corner - eye;
    u_ = right / Extent;
    v_ = f / Extent;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, Size, Size);
    // The scissor limits glClear too; left on, parts of the last map could stay.
    gl.setScissor(false);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl.setDepthTest(false);
    gl.setCulling(false);
    gl.setBlend(GlState::Blend::Add);
    gl.useProgram(program_.id());
    glUniform1f(uMap_, 1.f);
    const Vec3 axisX = right * Extent, axisZ = f * Extent;
    glUniform3fv(uOrigin_, 1, glm::value_ptr(corner));
    glUniform3fv(uAxisX_, 1, glm::value_ptr(axisX));
    glUniform3fv(uAxisZ_, 1, glm::value_ptr(axisZ));
    gl.bindVertexArray(quad_.vao());
    gl.setScissor(true);
    int drawn = 0;
    for (const Light& l : lights) {
        // The footprint: the ground within range, a disc under the lamp (a spot's cone
        // lights part of it, the shader says which).
        const bool spot = l.halfAngle < 89.f;
        const float drop = std::max(l.position.y - groundY, 0.f);
        // The range ends above the ground. Skipping here also keeps the root below from a negative
        // number.
        if (drop >= l.range) continue;
        const Vec3 centre = l.position;
        // A lamp 6 m up with a range of 10 m has a footprint of radius 8 m.
        const float radius = std::sqrt(l.range * l.range - drop * drop);
        const Vec3 rel = Vec3(centre.x, groundY, centre.z) - corner;
        const float x = glm::dot(rel, right), z = glm::dot(rel, f);
        const float texel = Extent / Size;
        // Kept off the map's border texels, which stay dark for what lies beyond it.
        const int x0 = std::max(1, static_cast<int>(std::floor((x - radius) / texel)));
        // The end is exclusive, so the last texel, 255, is not drawn. With texels of 0.75 m, a
        // radius of 8 around x = 96 runs from 117 up to 139.
        const int x1 = std::min(Size - 1, static_cast<int>(std::ceil((x + radius) / texel)));
        const int z0 = std::max(1, static_cast<int>(std::floor((z - radius) / texel)));
        const int z1 = std::min(Size - 1, static_cast<int>(std::ceil((z + radius) / texel)));
        if (x0 >= x1 || z0 >= z1) continue;
        // No cosine is as low as -2, which stands for a light without a cone.
        const float edge = spot ? std::cos(glm::radians(l.halfAngle)) : -2.f;
        const Vec4 position(l.position, 1.f / (l.range * l.range));
        const Vec4 direction(l.forward, edge);
        // The 8-bit texture cuts off at 1, so dividing by Scale leaves room for light up to 4. For
        // a spot of 60 degrees the edge is 0.5 and the last value 1 / 0.175, about 5.7.
        const Vec4 colour(l.colour / Scale, spot ? 1.f / (0.35f * (1.f - edge)) : 1.f);
        glUniform4fv(uPosition_, 1, glm::value_ptr(position));
        glUniform4fv(uDirection_, 1, glm::value_ptr(direction));
        glUniform4fv(uColour_, 1, glm::value_ptr(colour));
        glScissor(x0, z0, x1 - x0, z1 - z0);
        gl.drawArrays(0, 6);
        reach_.push_back(Vec4(centre, l.range));
        ++drawn;
    }
    gl.setScissor(false);
    gl.setBlend(GlState::Blend::Off);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return drawn;
}

}  // namespace hw::render

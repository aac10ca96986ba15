#include "render/SkyDome.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "render/WorldShaders.h"

namespace hw::render {
namespace {

constexpr int Rings = 10, Sectors = 24;
constexpr float Pi = 3.14159265358979f;

}  // namespace

SkyDome::SkyDome(bool gles, ProgramCache* cache)
    : dome_(ShaderProgram::Build("sky", gles, WorldShaders::SkyVertex, WorldShaders::SkyFragment,
                                 cache)) {
    // Rings from the zenith down to a little below the horizon, where the colour stays,
    // then the nadir.
    std::vector<Vec3> dirs;
    std::vector<uint16_t> indices;
    for (int r = 0; r <= Rings; ++r) {
        // Denser near the horizon, where the gradient changes most.
        const float t = static_cast<float>(r) / Rings;
        const float elevation = 0.5f * Pi * (1.f - t * t) - (r == Rings ? 0.15f : 0.f);
        for (int s = 0; s < Sectors; ++s) {
            const float a = 2.f * Pi * static_cast<float>(s) / Sectors;
            dirs.push_back(Vec3(std::cos(elevation) * std::sin(a), std::sin(elevation),
                                std::cos(elevation) * std::cos(a)));
        }
    }
    const auto nadir = static_cast<uint16_t>(dirs.size());
    dirs.push_back(Vec3(0.f, -1.f, 0.f));
    for (int r = 0; r < Rings; ++r)
        for (int s = 0; s < Sectors; ++s) {
            const auto a = static_cast<uint16_t>(r * Sectors + s);
            const auto b = static_cast<uint16_t>(r * Sectors + (s + 1) % Sectors);
            const auto c = static_cast<uint16_t>(a + Sectors),
                       d = static_cast<uint16_t>(b + Sectors);
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    for (int s = 0; s < Sectors; ++s)
        indices.insert(indices.end(),
                       {static_cast<uint16_t>(Rings * Sectors + s),
                        static_cast<uint16_t>(Rings * Sectors + (s + 1) % Sectors), nadir});
    domeIndices_ = static_cast<int>(indices.size());
    domeArray_ = PositionArray(dirs);
    glGenBuffers(1, &domeIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);

    // The sun's disc: a bright middle ring, fading to the sky at the rim. Each vertex is an
    // offset across the sun's direction (x, y) with the disc's brightness (z).
    std::vector<Vec3> fan;
    constexpr int Rim = 16;
    auto ring = [](int i, float r, float bright) {
        const float a = 2.f * Pi * static_cast<float>(i) / Rim;
        return Vec3(r * std::cos(a), r * std::sin(a), bright);
    };
    for (int i = 0; i < Rim; ++i) {
        // Centre to the inner ring, then the inner ring out to the rim.
        fan.insert(fan.end(), {Vec3(0.f, 0.f, 1.f), ring(i, 0.6f, 1.f), ring(i + 1, 0.6f, 1.f)});
        fan.insert(fan.end(), {ring(i, 0.6f, 1.f), ring(i, 1.f, 0.f), ring(i + 1, 1.f, 0.f)});
        fan.insert(fan.end(), {ring(i, 0.6f, 1.f), ring(i + 1, 1.f, 0.f), ring(i + 1, 0.6f, 1.f)});
    }
    sunVertices_ = static_cast<int>(fan.size());
    sunArray_ = PositionArray(fan);
    glBindVertexArray(0);
}

SkyDome::~SkyDome() {
    if (domeIbo_) glDeleteBuffers(1, &domeIbo_);
}

SkyDome::Look SkyDome::For(const Vec3& sky, const Vec3& fog, const Vec3& sunDirection,
                           const Vec3& sunColour) {
    // The zenith a deeper shade of the sky's colour, the horizon paler, towards the fog.
    Look l;
    l.zenith = sky * Vec3(0.72f, 0.82f, 1.f);
    l.horizon = glm::mix(glm::mix(sky, fog, 0.75f), Vec3(1.f), 0.12f * glm::length(sunColour));
    l.sunDirection = sunDirection;
    l.sunColour = sunColour;
    return l;
}

void SkyDome::draw(GlState& gl, const Mat4& viewProjection, const Vec3& eye, float farClip,
                   const Look& look) {
    if (!valid()) return;
    gl.setDepthTest(true);
    gl.setDepthFunc(GL_LEQUAL);
    gl.setDepthWrite(false);
    gl.setCulling(false);
    gl.setBlend(GlState::Blend::Off);
    gl.useProgram(dome_.id());
    const float distance = 0.5f * farClip;
    glUniformMatrix4fv(dome_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(dome_.uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(dome_.uniform("uZenith"), 1, glm::value_ptr(look.zenith));
    glUniform3fv(dome_.uniform("uHorizon"), 1, glm::value_ptr(look.horizon));
    glUniform3fv(dome_.uniform("uSunDirection"), 1, glm::value_ptr(look.sunDirection));
    glUniform3fv(dome_.uniform("uSunColour"), 1, glm::value_ptr(look.sunColour));
    glUniform1f(dome_.uniform("uDistance"), distance);
    glUniform1f(dome_.uniform("uDisc"), 0.f);
    gl.bindVertexArray(domeArray_.vao());
    gl.drawTriangles(domeIndices_, nullptr, 1, true);

    // The sun's disc, by day, where the sky shows.
    if (glm::length(look.sunColour) < 0.05f || look.sunDirection.y > 0.f) return;
    const Vec3 toSun = -glm::normalize(look.sunDirection);
    const Vec3 right = glm::normalize(glm::cross(math::Up, toSun));
    const Vec3 up = glm::cross(toSun, right);
    constexpr float Radius = 0.035f;  // of the disc, across the direction to the sun
    glUniform1f(dome_.uniform("uDisc"), 1.f);
    glUniform3fv(dome_.uniform("uDiscRight"), 1, glm::value_ptr(right * Radius));
    glUniform3fv(dome_.uniform("uDiscUp"), 1, glm::value_ptr(up * Radius));
    gl.bindVertexArray(sunArray_.vao());
    gl.drawArrays(0, sunVertices_);
}

}  // namespace hw::render

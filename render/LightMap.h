#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "render/GlState.h"
#include "render/PositionArray.h"
#include "render/ShaderProgram.h"

namespace hw::render {

// The frame's point and spot lights as they fall on the ground around the view: a
// top-down texture over the land ahead of the eye, into which each light is drawn once,
// over its own footprint only. The lit shader reads it with one fetch per pixel, however
// many lights there are: the ground as it is, what stands on it (cars, trees, walls) as
// lit by the ground's light below it, more on faces turned sideways and fading above the
// lit height. So headlights light the road and what is in their beam, street lamps pool
// light under them, and each costs only the texels it covers.
class LightMap {
  public:
    static constexpr int Size = 256;         // texels square
    static constexpr float Extent = 192.f;   // metres square
    static constexpr float Behind = 24.f;    // of the map behind the eye
    static constexpr float Scale = 4.f;      // stored light is a quarter of the light
    static constexpr float LitHeight = 6.f;  // above the ground, standing faces go dark

    struct Light {
        Vec3 position, forward, colour;  // colour times intensity
        float range = 10.f;
        float halfAngle = 180.f;  // degrees; a point light's is 180
    };

    // Draws with `decals`, the decals' program (it outlives the map).
    explicit LightMap(const ShaderProgram& decals);
    ~LightMap();
    LightMap(const LightMap&) = delete;
    LightMap& operator=(const LightMap&) = delete;
    bool valid() const { return program_.valid() && framebuffer_ != 0; }

    // Lays the map on the ground at `groundY` ahead of the eye and draws the lights into
    // it; afterwards the window's viewport must be set again. Returns the lights drawn.
    int draw(GlState& gl, const Vec3& eye, const Vec3& forward, float groundY,
             const std::vector<Light>& lights);

    unsigned texture() const { return texture_; }
    // The map's corner relative to the eye and its two axes over its extent: a point p
    // (relative to the eye) lies at (dot(p - origin, u), dot(p - origin, v)) on the map.
    const Vec3& origin() const { return origin_; }
    const Vec3& u() const { return u_; }
    const Vec3& v() const { return v_; }
    float groundY() const { return groundY_; }
    // Whether a light drawn this frame reaches the box (world space).
    bool reaches(const Vec3& lo, const Vec3& hi) const;
    bool empty() const { return reach_.empty(); }

  private:
    const ShaderProgram& program_;
    unsigned framebuffer_ = 0, texture_ = 0;
    PositionArray quad_;
    Vec3 origin_{0.f}, u_{0.f}, v_{0.f};
    float groundY_ = 0.f;
    std::vector<Vec4> reach_;  // per light drawn: centre and radius of its reach
    int uMap_ = -1, uOrigin_ = -1, uAxisX_ = -1, uAxisZ_ = -1, uPosition_ = -1, uDirection_ = -1,
        uColour_ = -1;
};

}  // namespace hw::render

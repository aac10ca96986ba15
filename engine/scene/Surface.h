#pragma once

#include <cstdint>

namespace hw {

// What a face is made of, for the renderer's textures (made by code at start). A
// vertex's texture coordinates count repeats of its surface's texture: across the
// asphalt and along in lane dashes for a road, metres over the repeat below for the
// ground, window cells for a facade. Plain faces are their paint alone.
enum class Surface : uint8_t {
    Plain = 0,
    Road,    // asphalt with its wear and the lane paint of a two-lane road
    Verge,   // the gravel beside a road
    Grass,   // fields and the ground
    Facade,  // a wall of window cells, some lit at night
    Count
};

namespace SurfaceRepeat {
inline constexpr float Verge = 3.f;   // metres of gravel per repeat
inline constexpr float Grass = 12.f;  // metres of grass per repeat
}  // namespace SurfaceRepeat

// Ground surfaces lie flat under everything else: the renderer draws them after what
// stands on them, the road before its verges and the verges before the grass.
inline constexpr bool IsGround(Surface s) {
    return s == Surface::Road || s == Surface::Verge || s == Surface::Grass;
}

}  // namespace hw

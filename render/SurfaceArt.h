#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Surface.h"

namespace hw::render {

// The surfaces' textures, painted by code at start (RGBA, rows from the bottom, every
// one tiling seamlessly). Colours are stored at half their value, so that a texture
// can brighten the paint it multiplies as well as darken it; alpha marks windows
// (half: a dark window, full: one lit at night).
class SurfaceArt {
  public:
    static constexpr int Size = 128;  // texels square, enough at a phone's resolution

    // Size x Size texels, 4 bytes each.
    static std::vector<uint8_t> Paint(Surface surface);

    // Where the road texture's paint lies across the asphalt (0 to 1): the edge lines'
    // centres and the centre line's, each this wide; dashes fill the first half along.
    static constexpr float EdgeLine = 0.0375f, CentreLine = 0.5f, LineWidth = 0.15f / 8.f;
};

}  // namespace hw::render

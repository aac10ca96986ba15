#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Surface.h"
#include "render/GlState.h"

namespace hw::render {

// The surfaces' textures on the GPU, one mipmapped 2D texture for each surface but
// Plain, painted at start by SurfaceArt; the pixels are dropped once uploaded.
class SurfaceTextures {
  public:
    SurfaceTextures();
    ~SurfaceTextures();
    SurfaceTextures(const SurfaceTextures&) = delete;
    SurfaceTextures& operator=(const SurfaceTextures&) = delete;

    // Zero for Plain.
    unsigned texture(Surface surface) const { return textures_[static_cast<size_t>(surface)]; }
    // Bytes the GPU holds, their mipmaps included.
    size_t bytes() const;

    // A mipmapped RGBA texture of `pixels` (rows from the bottom), sampled as the surfaces'
    // textures are so that the same compiled shaders draw it.
    static unsigned Upload(int width, int height, const std::vector<uint8_t>& pixels);

  private:
    std::array<unsigned, static_cast<size_t>(Surface::Count)> textures_{};
};

}  // namespace hw::render

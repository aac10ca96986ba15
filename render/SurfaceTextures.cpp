/*
 * Paints each surface from slot 1 on in memory, uploads it as a mipmapped GL texture and deletes
 * the textures on destruction, so a GL context has to be current at both ends.
 */
#include "render/SurfaceTextures.h"

#include <epoxy/gl.h>

#include "render/SurfaceArt.h"

namespace hw::render {

SurfaceTextures::SurfaceTextures() {
    constexpr int N = SurfaceArt::Size;
    // Slot 0 keeps the zero it was initialised with, which the destructor skips.
    for (size_t s = 1; s < textures_.size(); ++s)
        textures_[s] = Upload(N, N, SurfaceArt::Paint(static_cast<Surface>(s)));
}

unsigned SurfaceTextures::Upload(int width, int height, const std::vector<uint8_t>& pixels) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Bilinear within the nearest mipmap: a software rasterizer pays for every sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Leaves no 2D texture bound on the active unit, whatever was bound before.
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

SurfaceTextures::~SurfaceTextures() {
    for (unsigned& t : textures_)
        if (t) glDeleteTextures(1, &t);
}

size_t SurfaceTextures::bytes() const {
    constexpr size_t Layer = SurfaceArt::Size * SurfaceArt::Size * 4;
    // Each mipmap has a quarter of the texels before it, so the chain adds about a third: 65536
    // bytes become some 87381.
    return Layer * (textures_.size() - 1) * 4 / 3;
}

}  // namespace hw::render

/*
 * Keeps a map from a sign's look to its GL texture, filled on demand and stamped with the frame of
 * last use, so that collecting can drop the stale ones. Its methods call GL, the destructor
 * included, so the context must be current.
 */
#include "render/SignTextures.h"

#include <epoxy/gl.h>

#include <cstdio>

#include "engine/scene/MeshData.h"
#include "render/SignPainting.h"
#include "render/SurfaceTextures.h"

namespace hw::render {
namespace {

// Size, letter height and colours count as well as the words. Values that print alike to three
// decimals share a texture.
std::string KeyOf(const SignText& s) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%.3f %.3f %.3f|%.3f %.3f %.3f|%.3f %.3f %.3f|",
                  s.size.x, s.size.y, s.letterHeight, s.ink.x, s.ink.y, s.ink.z, s.paint.x,
                  s.paint.y, s.paint.z);
    return numbers + s.text();
}

}  // namespace

SignTextures::SignTextures() {
    MeshData quad;
    quad.addQuad({-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f},
                 Vec3(1.f), Surface::Plain, {0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f});
    quad_ = SplitMesh::Of(quad);
}

SignTextures::~SignTextures() {
    for (auto& [key, e] : textures_)
        glDeleteTextures(1, &e.texture);
}

unsigned SignTextures::textureFor(const SignText& sign, uint64_t frame) {
    const std::string key = KeyOf(sign);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        // A flag rather than a test for an empty font_, so a missing file is not tried again for
        // each new sign.
        if (!fontRead_) {
            font_ = SignPainting::ReadFont();
            fontRead_ = true;
        }
        const SignPainting p = SignPainting::Of(sign, font_);
        Entry e;
        if (!p.pixels.empty()) {
            e.texture = SurfaceTextures::Upload(p.width, p.height, p.pixels);
            // A third is added for a full mip chain: 1 + 1/4 + 1/16 and so on comes to 4/3.
            e.bytes = p.pixels.size() * 4 / 3;
        }
        // A failed painting is kept too, with texture 0, so it is not attempted again every frame.
        it = textures_.emplace(key, e).first;
    }
    it->second.used = frame;
    return it->second.texture;
}

// A texture last used in `frame` itself stays. Names handed out earlier for the dropped ones are
// no longer valid. GL ignores the 0 of failed entries.
void SignTextures::collect(uint64_t frame) {
    std::erase_if(textures_, [frame](auto& kv) {
        if (kv.second.used >= frame) return false;
        glDeleteTextures(1, &kv.second.texture);
        return true;
    });
}

size_t SignTextures::bytes() const {
    size_t sum = quad_.bytes();
    for (const auto& [key, e] : textures_)
        sum += e.bytes;
    return sum;
}

}  // namespace hw::render

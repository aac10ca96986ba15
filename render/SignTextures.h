#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/SignText.h"
#include "render/GpuMesh.h"
#include "render/MeshCache.h"

namespace hw::render {

// The faces of the scene's signs on the GPU: a texture for each sign's words (painted on
// the CPU when a sign of those words first shows, then dropped there; signs with the same
// words share it), and the one quad they are all drawn on. Textures of words no sign
// shows any more are dropped now and then.
class SignTextures {
  public:
    SignTextures();
    ~SignTextures();
    SignTextures(const SignTextures&) = delete;
    SignTextures& operator=(const SignTextures&) = delete;

    // The texture of the sign's face; 0 when it cannot be painted.
    unsigned textureFor(const SignText& sign, uint64_t frame);
    // A quad of 1 x 1 m in the x-y plane facing -z, its texture across it.
    const SplitMesh& quad() const { return quad_; }
    // Drops the textures no sign took since `frame`.
    void collect(uint64_t frame);
    size_t bytes() const;

  private:
    struct Entry {
        unsigned texture = 0;
        size_t bytes = 0;
        uint64_t used = 0;
    };
    std::map<std::string, Entry> textures_;
    SplitMesh quad_;
    std::vector<unsigned char> font_;  // read at the first sign painted
    bool fontRead_ = false;
};

}  // namespace hw::render

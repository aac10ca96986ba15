#pragma once

#include <array>
#include <cstdint>

namespace hw::render {

// The GL state the renderer's passes set, kept here so that a call that would change
// nothing is not made, and so that what a frame changes can be counted. Every pass draws
// through it; at the start of a frame it forgets what it knew, as something outside
// (a screenshot, the window) may have changed the state in between.
class GlState {
  public:
    struct Counters {
        int64_t draws = 0;
        int64_t triangles = 0;
        int64_t stateChanges = 0;
    };
    static constexpr int TextureUnits = 4;

    void forget();
    void useProgram(unsigned program);
    void bindVertexArray(unsigned vao);
    // A 2D texture, or one of another target (GL_TEXTURE_2D_ARRAY).
    static constexpr unsigned Texture2D = 0x0DE1;
    void bindTexture(int unit, unsigned texture, unsigned target = Texture2D);
    void setDepthTest(bool on);
    void setDepthWrite(bool on);
    // GL_LESS or GL_LEQUAL.
    void setDepthFunc(unsigned func);
    void setCulling(bool on);
    // Off, straight alpha over what is drawn, or a multiply (what is drawn darkened by
    // the source colour).
    enum class Blend { Off, Alpha, Multiply, Add };
    void setBlend(Blend blend);
    void setScissor(bool on);
    void setPolygonOffset(bool on);
    // Counted draws: indexed triangles (32-bit indices unless `shortIndices`), several
    // instances of them, and plain triangle lists.
    void drawTriangles(int indexCount, const void* offset = nullptr, int instances = 1,
                       bool shortIndices = false);
    void drawArrays(int first, int vertexCount);
    void drawArraysInstanced(int first, int vertexCount, int instances);
    // A change made outside these setters (an uniform upload is not one).
    void countChange() { ++counters_.stateChanges; }

    const Counters& counters() const { return counters_; }

  private:
    static constexpr unsigned Unknown = ~0u;
    unsigned program_ = Unknown, vao_ = Unknown;
    // By unit: the 2D texture bound, and the texture of another target.
    std::array<std::array<unsigned, 2>, TextureUnits> textures_{};
    int activeUnit_ = -1;
    int depthTest_ = -1, depthWrite_ = -1, culling_ = -1, scissor_ = -1, offset_ = -1;
    unsigned depthFunc_ = Unknown;
    int blend_ = -1;
    Counters counters_;
};

}  // namespace hw::render

/*
 * Remembers the GL state last set and skips calls that would not change it, counting the changes
 * and draws that do go through. The memory holds only while such state is changed through this
 * class; after other code has touched it, forget() makes the next setters reach GL again.
 * FrameProfiler reads the counters to charge them to passes.
 */
#include "render/GlState.h"

#include <epoxy/gl.h>

namespace hw::render {
namespace {

// Switches a capability when its known state differs; -1 is unknown.
bool toggle(int& known, bool on, GLenum cap) {
    if (known == static_cast<int>(on)) return false;
    known = on;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
    return true;
}

}  // namespace

// Changes no GL state and leaves the counters alone.
void GlState::forget() {
    program_ = vao_ = Unknown;
    for (auto& unit : textures_)
        unit.fill(Unknown);
    activeUnit_ = -1;
    depthTest_ = depthWrite_ = culling_ = scissor_ = offset_ = blend_ = -1;
    depthFunc_ = Unknown;
}

void GlState::useProgram(unsigned program) {
    if (program == program_) return;
    program_ = program;
    glUseProgram(program);
    ++counters_.stateChanges;
}

void GlState::bindVertexArray(unsigned vao) {
    if (vao == vao_) return;
    vao_ = vao;
    glBindVertexArray(vao);
    ++counters_.stateChanges;
}

void GlState::bindTexture(int unit, unsigned texture, unsigned target) {
    if (unit < 0 || unit >= TextureUnits) return;
    // Each unit remembers two bindings, one for GL_TEXTURE_2D and one for the other target, since
    // GL keeps them apart as well.
    unsigned& known = textures_[static_cast<size_t>(unit)][target == GL_TEXTURE_2D ? 0 : 1];
    if (known == texture) return;
    // The active unit is switched only when a binding changes. After an early return another unit
    // may be active, so callers cannot count on `unit` being current.
    if (activeUnit_ != unit) {
        activeUnit_ = unit;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    }
    known = texture;
    glBindTexture(target, texture);
    ++counters_.stateChanges;
}

void GlState::setDepthTest(bool on) {
    counters_.stateChanges += toggle(depthTest_, on, GL_DEPTH_TEST);
}

void GlState::setDepthWrite(bool on) {
    // The depth mask also governs glClear, so clearing depth needs writes on.
    if (depthWrite_ == static_cast<int>(on)) return;
    depthWrite_ = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    ++counters_.stateChanges;
}

void GlState::setDepthFunc(unsigned func) {
    if (depthFunc_ == func) return;
    depthFunc_ = func;
    glDepthFunc(func);
    ++counters_.stateChanges;
}

void GlState::setCulling(bool on) {
    // Unknown means first use or just after forget(). The face settings are made here once and
    // then left, as nothing else in this class changes them.
    if (culling_ < 0) {
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // meshes wind clockwise seen from the front (left-handed space)
    }
    counters_.stateChanges += toggle(culling_, on, GL_CULL_FACE);
}

void GlState::setBlend(Blend blend) {
    if (blend_ == static_cast<int>(blend)) return;
    blend_ = static_cast<int>(blend);
    // One change of mode counts once, however many GL calls it takes.
    ++counters_.stateChanges;
    if (blend == Blend::Off) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (blend) {
        // For alpha, a source of 0.5 over an opaque frame gives 0.5 + 1.0 * 0.5 = 1.0.
        case Blend::Alpha:
            // Colour blends by alpha; the frame stays opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        // Darkens what is there: source 0.5 over 0.8 leaves 0.4. The frame's alpha is kept.
        case Blend::Multiply:
            glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
            break;
        // Adds the source colour unscaled by its alpha, and keeps the frame's alpha.
        default:
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void GlState::setScissor(bool on) {
    counters_.stateChanges += toggle(scissor_, on, GL_SCISSOR_TEST);
}

void GlState::setPolygonOffset(bool on) {
    if (toggle(offset_, on, GL_POLYGON_OFFSET_FILL)) {
        ++counters_.stateChanges;
        // Negative values pull the surface towards smaller depth, so that it wins over a coplanar
        // one under a less-than test.
        if (on) glPolygonOffset(-1.f, -2.f);
    }
}

// offset is a byte offset into the element buffer of the bound vertex array, not a pointer to
// indices in memory.
void GlState::drawTriangles(int indexCount, const void* offset, int instances, bool shortIndices) {
    if (indexCount <= 0 || instances <= 0) return;
    const GLenum type = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (instances == 1)
        glDrawElements(GL_TRIANGLES, indexCount, type, offset);
    else
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, type, offset, instances);
    ++counters_.draws;
    // Widened before multiplying so large instanced draws do not overflow: 300 indices and 50
    // instances count 5000 triangles.
    counters_.triangles += static_cast<int64_t>(indexCount / 3) * instances;
}

void GlState::drawArrays(int first, int vertexCount) {
    if (vertexCount <= 0) return;
    glDrawArrays(GL_TRIANGLES, first, vertexCount);
    ++counters_.draws;
    // Integer division drops leftover vertices, as GL does with an incomplete triangle.
    counters_.triangles += vertexCount / 3;
}

void GlState::drawArraysInstanced(int first, int vertexCount, int instances) {
    if (vertexCount <= 0 || instances <= 0) return;
    glDrawArraysInstanced(GL_TRIANGLES, first, vertexCount, instances);
    ++counters_.draws;
    counters_.triangles += static_cast<int64_t>(vertexCount / 3) * instances;
}

}  // namespace hw::render

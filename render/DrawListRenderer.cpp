/*
 * Turns ImGui draw data into GL draws with two programs that share one vertex shader: one samples
 * glyph coverage, the other outputs the plain vertex colour. The constructor builds the programs
 * and one vertex array; draw() then uploads each list into the same pair of buffers and walks its
 * commands in order. Within a command, triangles are split into runs by whether they need the
 * texture. State goes through GlState where that class covers it, while viewport, scissor box,
 * uniforms and buffers are set directly.
 */
#include "render/DrawListRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace hw::render {
namespace {

// Maps window pixels with y down to clip space with y up. On an 800 by 600 window, (0, 0) becomes
// (-1, 1) and (800, 600) becomes (1, -1).
constexpr const char* Vertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

constexpr const char* Fragment = R"(
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D uTexture;  // the glyphs' coverage in red
void main() {
    fragColour = vec4(vColour.rgb, vColour.a * texture(uTexture, vUv).r);
}
)";

// Shapes of one colour: the atlas's white pixel would be sampled for nothing.
constexpr const char* SolidFragment = R"(
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
}
)";

}  // namespace

DrawListRenderer::DrawListRenderer(bool gles, ProgramCache* cache)
    : program_(ShaderProgram::Build("ui", gles, Vertex, Fragment, cache)),
      solid_(ShaderProgram::Build("ui (solid)", gles, Vertex, SolidFragment, cache)) {
    uScreen_ = program_.uniform("uScreen");
    uTexture_ = program_.uniform("uTexture");
    uSolidScreen_ = solid_.uniform("uScreen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is recorded in the bound vertex array, so draw() gets it back
    // with the vertex array and has to rebind just the vertex buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    pointAttributes(0);
    glBindVertexArray(0);
}

DrawListRenderer::~DrawListRenderer() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void DrawListRenderer::pointAttributes(unsigned firstVertex) const {
    // ES 3.0 has no base-vertex draws, so a command's vertex offset moves the pointers.
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    // Each pointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, so vbo_
    // must be bound here, as must vao_. With the default 20-byte ImDrawVert, firstVertex 1000
    // starts reading at byte 20000.
    const size_t base = static_cast<size_t>(firstVertex) * sizeof(ImDrawVert);
    auto at = [base](size_t member) { return reinterpret_cast<void*>(base + member); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, uv)));
    // Normalised: the colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ImDrawVert, col)));
}

void DrawListRenderer::draw(const ImDrawData& data, GlState& gl, int width, int height) {
    // Leaves before any state is touched. A zero width or height would also make the vertex shader
    // divide by zero.
    if (!valid() || width <= 0 || height <= 0 || data.TotalVtxCount == 0) return;
    glViewport(0, 0, width, height);
    gl.setDepthTest(false);
    gl.setCulling(false);
    gl.setBlend(GlState::Blend::Alpha);
    gl.setScissor(true);
    // glUniform calls act on the program in use, so each program has to be made current before its
    // screen size is set.
    gl.useProgram(solid_.id());
    glUniform2f(uSolidScreen_, static_cast<float>(width), static_cast<float>(height));
    gl.useProgram(program_.id());
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uTexture_, 0);
    gl.bindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);

    const ImVec2 origin = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        // Goes to the element buffer of the bound vertex array, which is why vao_ is bound before
        // the loop.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        // The previous list may have left the pointers at an offset of its own, so every list
        // starts again from vertex 0.
        unsigned pointedAt = 0;
        pointAttributes(0);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // Callback commands are skipped, not run.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const float x0 = cmd.ClipRect.x - origin.x, y0 = cmd.ClipRect.y - origin.y;
            const float x1 = cmd.ClipRect.z - origin.x, y1 = cmd.ClipRect.w - origin.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom left, ImGui from the top left. With
            // height 600, a clip from y 100 to 150 becomes a box at y 450, 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            if (cmd.VtxOffset != pointedAt) {
                pointedAt = cmd.VtxOffset;
                pointAttributes(pointedAt);
            }
            gl.bindTexture(0, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // Runs of triangles that take only the white pixel are drawn without the texture.
            const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
            // Indices count from the command's vertex offset, so the CPU's view of the vertices is
            // shifted just as the attribute pointers are.
            const ImDrawVert* vtx = list.VtxBuffer.Data + cmd.VtxOffset;
            // The comparison is exact. Until setWhitePixel() is called the white pixel is (-1,
            // -1), which ordinary atlas coordinates do not match, so triangles take the textured
            // path.
            auto solid = [&](unsigned t) {
                for (unsigned k = 0; k < 3; ++k) {
                    const ImVec2& uv = vtx[idx[t * 3 + k]].uv;
                    if (uv.x != whitePixel_.x || uv.y != whitePixel_.y) return false;
                }
                return true;
            };
            const unsigned triangles = cmd.ElemCount / 3;
            // Runs are drawn in list order because blending depends on it. Triangles plain, plain,
            // glyph, glyph, glyph, plain give three draws of 6, 9 and 3 indices.
            for (unsigned start = 0; start < triangles;) {
                const bool plain = solid(start);
                unsigned end = start + 1;
                while (end < triangles && solid(end) == plain)
                    ++end;
                gl.useProgram(plain ? solid_.id() : program_.id());
                // The offset is in bytes: IdxOffset 300 and start 2 give index 306, byte 612 with
                // 16-bit indices. The last argument follows the size ImDrawIdx was built with.
                gl.drawTriangles(
                    static_cast<int>((end - start) * 3),
                    reinterpret_cast<void*>((static_cast<size_t>(cmd.IdxOffset) + start * 3) *
                                            sizeof(ImDrawIdx)),
                    1, sizeof(ImDrawIdx) == 2);
                start = end;
            }
        }
    }
    // A scissor left on would also clip later glClear calls. Depth test and culling stay off, so
    // whoever draws next sets what it needs.
    gl.setScissor(false);
    gl.setBlend(GlState::Blend::Off);
}

}  // namespace hw::render

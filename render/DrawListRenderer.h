#pragma once

#include "render/GlState.h"
#include "render/ShaderProgram.h"

struct ImDrawData;

namespace hw::render {

// Draws Dear ImGui's draw lists with a shader of the renderer's own, so the
// same code runs on OpenGL ES 3.0 and desktop GL 3.3 (ImGui's desktop
// backend does not run on ES). Vertices are in window pixels, top-left origin.
class DrawListRenderer {
  public:
    explicit DrawListRenderer(bool gles, ProgramCache* cache = nullptr);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    bool valid() const { return program_.valid() && solid_.valid(); }
    // The atlas's white pixel: triangles that take only it are drawn untextured.
    void setWhitePixel(float u, float v) { whitePixel_ = {u, v}; }
    // Blends the lists over what is drawn; leaves blending and scissoring off.
    void draw(const ImDrawData& data, GlState& gl, int width, int height);

  private:
    void pointAttributes(unsigned firstVertex) const;

    ShaderProgram program_, solid_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int uScreen_ = -1, uTexture_ = -1, uSolidScreen_ = -1;
    struct Uv {
        float x = -1.f, y = -1.f;
    } whitePixel_;
};

}  // namespace hw::render

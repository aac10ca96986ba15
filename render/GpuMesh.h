#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/MeshData.h"
#include "render/GlState.h"

namespace hw::render {

// A vertex as the GPU keeps it, 28 bytes: the position, the normal in bytes with the
// surface's texture layer in the fourth, the paint in bytes with its glow in the fourth,
// and the place on the surface's texture.
struct GpuVertex {
    float position[3];
    int8_t normal[4];
    uint8_t colour[4];
    float uv[2];

    // `paint` multiplies the mesh's colours, `glow` is added to the paint's light.
    static GpuVertex Of(const MeshVertex& v, const Vec3& paint = Vec3(1.f), float glow = 0.f);
};

// What each drawn copy of a mesh brings along (the instance attributes, 80 bytes): its
// placement as the three rows of its model matrix, its tint with its glow, and what its
// normals are scaled by (1 / scale squared per axis, which turns them as the inverse
// transpose would for a scaled rotation).
struct GpuInstance {
    Vec4 row0, row1, row2;
    Vec4 tint;
    Vec4 normalScale;

    static GpuInstance Of(const Mat4& model, const Vec3& tint, float glow);
};

// A mesh uploaded to the GPU: vertex array, vertex and index buffers (16-bit indices
// when it has few enough vertices). Its vertex array reads the instance attributes
// from wherever bind() points them. No copy is kept on the CPU.
class GpuMesh {
  public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data);
    GpuMesh(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    bool empty() const { return count_ == 0; }
    int indexCount() const { return count_; }
    // Binds the vertex array with its instance attributes at `offset` bytes into `instances`.
    void bind(GlState& gl, unsigned instances, size_t offset) const;
    // Draws `count` instances from the bound offset.
    void draw(GlState& gl, int count) const;
    // Bytes the GPU holds for it.
    size_t bytes() const { return bytes_; }

  private:
    void upload(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices);
    void release();
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int count_ = 0;
    bool shortIndices_ = false;
    size_t bytes_ = 0;
};

}  // namespace hw::render

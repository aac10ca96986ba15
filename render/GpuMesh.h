#pragma once

#include "engine/scene/MeshData.h"
#include "render/GlState.h"

namespace hw::render {

// A mesh uploaded to the GPU: vertex array, vertex and index buffers.
class GpuMesh {
  public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void draw(GlState& gl) const;
    int indexCount() const { return count_; }

  private:
    void release();
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int count_ = 0;
};

}  // namespace hw::render

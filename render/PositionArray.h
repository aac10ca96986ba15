#pragma once

#include <span>

#include "engine/core/Math.h"

namespace hw::render {

// A vertex array whose attribute 0 is a buffer of positions, uploaded once and deleted
// with it. The array is left bound after it is made, for what its owner adds to it (an
// index buffer, per-instance attributes); the owner unbinds it.
class PositionArray {
  public:
    PositionArray() = default;
    explicit PositionArray(std::span<const Vec3> positions);
    ~PositionArray();
    PositionArray(PositionArray&& other) noexcept;
    PositionArray& operator=(PositionArray&& other) noexcept;

    unsigned vao() const { return vao_; }

  private:
    void release();

    unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace hw::render

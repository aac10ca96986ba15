/*
 * Uploads a list of positions into a buffer of its own and describes it to a vertex array as
 * attribute 0. The object owns both GL names; moving hands them over, and a name of 0 means there
 * is nothing to delete.
 */
#include "render/PositionArray.h"

#include <epoxy/gl.h>

#include <utility>

namespace hw::render {

PositionArray::PositionArray(std::span<const Vec3> positions) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size_bytes()), positions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Positions lie one after another from the start of the buffer bound above.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
}

PositionArray::~PositionArray() {
    release();
}

PositionArray::PositionArray(PositionArray&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)), vbo_(std::exchange(other.vbo_, 0)) {}

PositionArray& PositionArray::operator=(PositionArray&& other) noexcept {
    if (this != &other) {
        // The names held so far would be lost if overwritten before being deleted.
        release();
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
    }
    return *this;
}

void PositionArray::release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = 0;
}

}  // namespace hw::render

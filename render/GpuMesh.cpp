/*
 * Packs vertices and per-instance data into the byte layouts the GPU reads, and owns the buffers a
 * mesh is uploaded to. Both constructors end in one upload, which also records the vertex layout
 * in the vertex array. The instance attributes are only enabled there: bind() points them at a
 * batch and must come before draw(). A mesh without indices owns no GL objects and counts as
 * empty.
 */
#include "render/GpuMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace hw::render {
namespace {

// Maps -1..1 onto -127..127, so 0.5 becomes 63.5 and rounds to 64. Clamping first keeps the cast
// in range; -128 is never produced.
int8_t SignedByte(float v) {
    return static_cast<int8_t>(std::lround(std::clamp(v, -1.f, 1.f) * 127.f));
}

uint8_t UnsignedByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

// The surface number goes in unscaled, unlike the normal beside it. Colour times paint, and the
// glow, are cut off at 1.
GpuVertex GpuVertex::Of(const MeshVertex& v, const Vec3& paint, float glow) {
    const Vec3 c = v.colour * paint;
    return GpuVertex{{v.position.x, v.position.y, v.position.z},
                     {SignedByte(v.normal.x), SignedByte(v.normal.y), SignedByte(v.normal.z),
                      static_cast<int8_t>(v.surface)},
                     {UnsignedByte(c.x), UnsignedByte(c.y), UnsignedByte(c.z), UnsignedByte(glow)},
                     {v.uv.x, v.uv.y}};
}

GpuInstance GpuInstance::Of(const Mat4& m, const Vec3& tint, float glow) {
    // glm is column-major: row r of the matrix is (m[0][r], m[1][r], m[2][r], m[3][r]).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    // Squared column lengths, which are the squared scales. An axis scaled by 2 gives 4, so a
    // normal scale of 0.25; the matrix then doubles that to 0.5, the 1 / scale a normal needs.
    Vec3 scale2(glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                glm::dot(Vec3(m[2]), Vec3(m[2])));
    // An axis scaled to nothing would otherwise divide by zero below.
    scale2 = glm::max(scale2, Vec3(1e-12f));
    return GpuInstance{row(0), row(1), row(2), Vec4(tint, glow), Vec4(1.f / scale2, 0.f)};
}

GpuMesh::GpuMesh(const MeshData& data) {
    if (data.empty()) return;
    std::vector<GpuVertex> vertices;
    vertices.reserve(data.vertices().size());
    for (const MeshVertex& v : data.vertices())
        vertices.push_back(GpuVertex::Of(v));
    upload(vertices, data.indices());
}

GpuMesh::GpuMesh(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices) {
    if (!indices.empty()) upload(vertices, indices);
}

void GpuMesh::upload(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t vertexBytes = vertices.size() * sizeof(GpuVertex);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices.data(),
                 GL_STATIC_DRAW);
    // This binding is stored in the vertex array, so it has to be made while that is bound; draw()
    // then need not bind the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // At the limit of 65535 vertices the highest index is 65534, which still fits 16 bits.
    shortIndices_ = vertices.size() <= 0xFFFF;
    size_t indexBytes = 0;
    if (shortIndices_) {
        std::vector<uint16_t> shorts(indices.begin(), indices.end());
        indexBytes = shorts.size() * sizeof(uint16_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), shorts.data(),
                     GL_STATIC_DRAW);
    } else {
        indexBytes = indices.size() * sizeof(uint32_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices.data(),
                     GL_STATIC_DRAW);
    }
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_BYTE, GL_TRUE, stride, at(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GpuVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, uv)));
    // These advance once per instance instead of once per vertex.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    count_ = static_cast<int>(indices.size());
    bytes_ = vertexBytes + indexBytes;
}

GpuMesh::~GpuMesh() {
    release();
}

// Deletes its own objects before taking the other's, and zeroes the names left behind so that the
// other's destructor deletes nothing.
GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        release();
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
        ibo_ = std::exchange(other.ibo_, 0);
        count_ = std::exchange(other.count_, 0);
        shortIndices_ = std::exchange(other.shortIndices_, false);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void GpuMesh::release() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ibo_ = 0;
    count_ = 0;
    bytes_ = 0;
}

void GpuMesh::bind(GlState& gl, unsigned instances, size_t offset) const {
    // The vertex array comes first: the pointer calls below write into the one bound, and record
    // the buffer bound at that moment.
    gl.bindVertexArray(vao_);
    // OpenGL ES 3.0 has no base instance: the attributes are pointed at the batch.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const auto stride = static_cast<GLsizei>(sizeof(GpuInstance));
    // One Vec4 per attribute, from row0 at 0 to normalScale at 64. A batch starting at instance 10
    // has an offset of 800, so its tint is read from 848.
    for (GLuint a = 0; a < 5; ++a)
        glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + a * sizeof(Vec4)));
}

void GpuMesh::draw(GlState& gl, int count) const {
    gl.drawTriangles(count_, nullptr, count, shortIndices_);
}

}  // namespace hw::render

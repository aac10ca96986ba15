/*
 * Turns meshes into GPU parts, one per surface, and keeps them for reuse. A lookup goes either to
 * the built-in shapes, which stay for the cache's lifetime, or to custom meshes, keyed by address
 * and watched through a weak pointer so that the cache does not keep them alive. On a miss the
 * mesh is split, its vertices are renumbered per surface and each part is uploaded.
 */
#include "render/MeshCache.h"

#include <algorithm>

#include "engine/scene/MeshFactory.h"

namespace hw::render {

SplitMesh SplitMesh::Of(const MeshData& data, const Vec3& paint, float glow) {
    constexpr size_t Kinds = static_cast<size_t>(Surface::Count);
    std::vector<std::vector<GpuVertex>> vertices(Kinds);
    std::vector<std::vector<uint32_t>> indices(Kinds);
    // Per surface, where each vertex of the mesh went in that surface's list, or -1 while it has
    // not been copied.
    std::vector<std::vector<int64_t>> index(Kinds);
    for (size_t t = 0; t < data.triangleCount(); ++t) {
        const auto s = static_cast<size_t>(data.vertices()[data.indices()[t * 3]].surface);
        if (index[s].empty()) index[s].assign(data.vertices().size(), -1);
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = data.indices()[t * 3 + k];
            // A vertex is copied once per surface that uses it. Triangles 5, 6, 7 and 5, 7, 8 of
            // one surface become 0, 1, 2 and 0, 2, 3 over four vertices.
            if (index[s][v] < 0) {
                index[s][v] = static_cast<int64_t>(vertices[s].size());
                vertices[s].push_back(GpuVertex::Of(data.vertices()[v], paint, glow));
            }
            indices[s].push_back(static_cast<uint32_t>(index[s][v]));
        }
    }
    return Of(std::move(vertices), std::move(indices), data.boundsMin(), data.boundsMax());
}

SplitMesh SplitMesh::Of(std::vector<std::vector<GpuVertex>> vertices,
                        std::vector<std::vector<uint32_t>> indices, const Vec3& lo,
                        const Vec3& hi) {
    SplitMesh m;
    m.boundsMin = lo;
    m.boundsMax = hi;
    for (size_t s = 0; s < vertices.size() && s < indices.size(); ++s) {
        // Surfaces without triangles get no part, so a part's place in the list is not its surface
        // number.
        if (indices[s].empty()) continue;
        MeshPart part;
        part.surface = static_cast<Surface>(s);
        part.mesh = GpuMesh(vertices[s], indices[s]);
        m.parts.push_back(std::move(part));
        // What was packed is on the GPU now.
        std::vector<GpuVertex>().swap(vertices[s]);
        // Swapping gives the memory back at once, where clear() would keep the capacity.
        std::vector<uint32_t>().swap(indices[s]);
    }
    return m;
}

size_t SplitMesh::bytes() const {
    size_t sum = 0;
    for (const MeshPart& p : parts)
        sum += p.mesh.bytes();
    return sum;
}

// The pointer returned stays good while other meshes are added, as a map does not move its
// entries. It ends when collect() or a new mesh at the same address erases the entry.
const SplitMesh* MeshCache::meshFor(const MeshRenderer& renderer) {
    if (renderer.shape == MeshRenderer::Shape::Custom) {
        const auto& data = renderer.mesh();
        if (!data || data->empty()) return nullptr;
        auto it = custom_.find(data.get());
        // A new mesh may reuse the address of one that is gone.
        if (it != custom_.end() && it->second.source.lock() != data) {
            custom_.erase(it);
            it = custom_.end();
        }
        if (it == custom_.end())
            it = custom_.emplace(data.get(), Entry{data, SplitMesh::Of(*data)}).first;
        return &it->second.split;
    }
    auto it = shapes_.find(renderer.shape);
    if (it == shapes_.end()) {
        MeshData unit;
        switch (renderer.shape) {
            case MeshRenderer::Shape::Cylinder:
                unit = MeshFactory::Cylinder(0.5f, 1.f, 16);
                break;
            case MeshRenderer::Shape::Sphere:
                unit = MeshFactory::Sphere(0.5f, 8);
                break;
            // Every shape without a case of its own is drawn as a box.
            default:
                unit = MeshFactory::Box(Vec3(1.f));
                break;
        }
        it = shapes_.emplace(renderer.shape, SplitMesh::Of(unit)).first;
    }
    return &it->second;
}

// Erasing an entry deletes its GL objects, so this needs the GL context.
void MeshCache::collect() {
    std::erase_if(custom_, [](const auto& kv) { return kv.second.source.expired(); });
}

size_t MeshCache::bytes() const {
    size_t sum = 0;
    for (const auto& [shape, m] : shapes_)
        sum += m.bytes();
    for (const auto& [data, e] : custom_)
        sum += e.split.bytes();
    return sum;
}

}  // namespace hw::render

/*
 * Looks up or uploads the GPU copy of a renderer's mesh: custom meshes are keyed by address,
 * built-in shapes by kind. Only custom ones are ever dropped.
 */
#include "render/MeshCache.h"

#include "engine/scene/MeshFactory.h"

namespace hw::render {

const MeshCache::Cached* MeshCache::meshFor(const MeshRenderer& renderer) {
    if (renderer.shape == MeshRenderer::Shape::Custom) {
        const auto& data = renderer.mesh();
        if (!data) return nullptr;
        auto it = custom_.find(data.get());
        // A new mesh may reuse the address of one that is gone.
        if (it != custom_.end() && it->second.source.lock() != data) {
            custom_.erase(it);
            it = custom_.end();
        }
        if (it == custom_.end())
            it = custom_
                     .emplace(data.get(), Entry{data, Cached{GpuMesh(*data), data->boundsMin(),
                                                             data->boundsMax()}})
                     .first;
        // Map nodes do not move, so the pointer survives later insertions, but not collect() or
        // the replacement of a stale entry.
        return &it->second.cached;
    }
    auto it = shapes_.find(renderer.shape);
    if (it == shapes_.end()) {
        MeshData unit;
        // Each shape must fit the bounds of -0.5 to 0.5 stored below; SceneRenderer scales it by
        // the renderer's size.
        switch (renderer.shape) {
            case MeshRenderer::Shape::Cylinder:
                unit = MeshFactory::Cylinder(0.5f, 1.f, 20);
                break;
            case MeshRenderer::Shape::Sphere:
                unit = MeshFactory::Sphere(0.5f, 12);
                break;
            default:
                unit = MeshFactory::Box(Vec3(1.f));
                break;
        }
        it = shapes_.emplace(renderer.shape, Cached{GpuMesh(unit), Vec3(-0.5f), Vec3(0.5f)}).first;
    }
    return &it->second;
}

void MeshCache::collect() {
    // The weak pointers do not keep meshes alive, so expiry shows that the last owner is gone.
    std::erase_if(custom_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace hw::render

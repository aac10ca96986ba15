/*
 * Bakes the renderers of each live batch into one mesh split by surface, so they can be drawn
 * together. Once a frame the update walks the live batches, asks whether a merge is due, and if so
 * gathers the renderers, packs their triangles in the batch's local space and uploads them.
 * Entries are keyed by the batch's address, with a handle to tell a new batch from an old one
 * there, and those not visited in the frame are dropped at the end.
 */
#include "render/StaticMerge.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/scene/MeshFactory.h"

namespace hw::render {
namespace {

// Built once, on first use, at unit size; the packing scales them by the renderer's size. Any
// shape other than a cylinder or sphere gets the box.
const MeshData& UnitShape(MeshRenderer::Shape shape) {
    static const MeshData box = MeshFactory::Box(Vec3(1.f));
    static const MeshData cylinder = MeshFactory::Cylinder(0.5f, 1.f, 16);
    static const MeshData sphere = MeshFactory::Sphere(0.5f, 8);
    switch (shape) {
        case MeshRenderer::Shape::Cylinder:
            return cylinder;
        case MeshRenderer::Shape::Sphere:
            return sphere;
        default:
            return box;
    }
}

}  // namespace

StaticMerge::Packed StaticMerge::Pack(const std::vector<MeshRenderer*>& renderers,
                                      const Mat4& worldToRoot) {
    constexpr size_t Kinds = static_cast<size_t>(Surface::Count);
    Packed out;
    out.vertices.resize(Kinds);
    out.indices.resize(Kinds);
    auto& vertices = out.vertices;
    auto& indices = out.indices;
    Vec3& lo = out.lo;
    Vec3& hi = out.hi;
    std::vector<int64_t> index;
    for (const MeshRenderer* r : renderers) {
        const MeshData* mesh =
            r->shape == MeshRenderer::Shape::Custom ? r->mesh().get() : &UnitShape(r->shape);
        if (!mesh || mesh->empty()) continue;
        Mat4 place = worldToRoot * r->transform().localToWorld();
        // Multiplied on the right, so the size applies before the renderer's own transform. Custom
        // meshes ignore it.
        if (r->shape != MeshRenderer::Shape::Custom) place = glm::scale(place, r->size);
        // The inverse transpose keeps normals square to their faces under uneven scale: stretched
        // by 2 along x, a normal along (1, 1, 0) turns to (0.5, 1, 0).
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(place)));
        // Each vertex once per surface that uses it (a vertex's index into its surface's list).
        index.assign(mesh->vertices().size() * Kinds, -1);
        for (size_t t = 0; t < mesh->triangleCount(); ++t) {
            // The first corner decides for the whole triangle, so its three indices always land in
            // one surface's list.
            const auto s = static_cast<size_t>(mesh->vertices()[mesh->indices()[t * 3]].surface);
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t v = mesh->indices()[t * 3 + k];
                // One slot for each pair of vertex and surface, -1 until the vertex is first
                // stored there. A vertex used by triangles of two surfaces is therefore stored
                // twice, once in each list.
                int64_t& at = index[v * Kinds + s];
                if (at < 0) {
                    MeshVertex w = mesh->vertices()[v];
                    w.position = Vec3(place * Vec4(w.position, 1.f));
                    const Vec3 n = normals * w.normal;
                    const float len = glm::length(n);
                    // A normal of zero length is left as the mesh had it, since dividing would
                    // give NaN.
                    if (len > 0.f) w.normal = n / len;
                    lo = glm::min(lo, w.position);
                    hi = glm::max(hi, w.position);
                    at = static_cast<int64_t>(vertices[s].size());
                    // Colour and glow go into the vertices, so a change to either shows only after
                    // another merge.
                    vertices[s].push_back(GpuVertex::Of(w, r->colour, r->emission));
                }
                indices[s].push_back(static_cast<uint32_t>(at));
            }
        }
    }
    return out;
}

SplitMesh StaticMerge::Merge(const std::vector<MeshRenderer*>& renderers, const Mat4& worldToRoot) {
    Packed p = Pack(renderers, worldToRoot);
    return SplitMesh::Of(std::move(p.vertices), std::move(p.indices), p.lo, p.hi);
}

// Say the version moves on from the merged one in frame 10: that frame waits, and frame 11 merges
// if the version has held. If it moves every frame, frame 12 merges anyway, two frames after the
// first change. On true the caller must record the merged version itself; a changedFrame of 0
// means no change is pending.
bool StaticMerge::Due(Merged& m, uint64_t version, uint64_t frame) {
    const bool steady = version == m.seenVersion;
    m.seenVersion = version;
    if (version == m.version) return false;
    if (m.changedFrame == 0) m.changedFrame = frame;
    if (!steady && frame < m.changedFrame + 2) return false;
    m.changedFrame = 0;
    return true;
}

void StaticMerge::update(const Engine& engine, uint64_t frame) {
    if (const auto* live = LiveList<StaticBatch>::Find(engine))
        for (size_t i = 0; i < live->size(); ++i) {
            StaticBatch& batch = (*live)[i];
            Merged& m = merged_[&batch];
            m.seenFrame = frame;
            // Also true for an entry just created, whose handle is still empty. The reset clears
            // seenFrame, so it is stamped again, or the sweep at the end would drop the entry.
            if (m.batch.get() != &batch) {
                m = Merged{};
                m.batch = &batch;
                m.seenFrame = frame;
            }
            if (!Due(m, batch.version(), frame)) {
                // Its renderers are told that the batch draws them all the same, so
                // that none of them is drawn (and uploaded) on its own meanwhile.
                if (m.version != batch.version()) batch.gather();
                continue;
            }
            m.version = batch.version();
            const auto renderers = batch.gather();
            m.mesh = Merge(renderers, batch.transform().worldToLocal());
            m.sources = static_cast<int>(renderers.size());
            ++merges_;
        }
    // Only the stamp is looked at, as the key may point to a batch already destroyed. forEach
    // dereferences the keys, so it relies on this sweep having run since batches last went.
    std::erase_if(merged_, [frame](const auto& kv) { return kv.second.seenFrame != frame; });
}

size_t StaticMerge::bytes() const {
    size_t sum = 0;
    for (const auto& [batch, m] : merged_)
        sum += m.mesh.bytes();
    return sum;
}

}  // namespace hw::render

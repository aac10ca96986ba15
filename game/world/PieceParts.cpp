/*
 * Switches a piece's meshes, trigger volume and block copy together for both cities and tiles. The
 * caller keeps the block's handle, which is filled by Show and emptied by Hide.
 */
#include "game/world/PieceParts.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace haulway {
namespace {

void ShowMeshes(const std::vector<hw::Handle<hw::GameObject>>& meshes, bool shown) {
    for (auto& m : meshes)
        if (m && m->activeSelf() != shown) m->setActive(shown);
}

void DestroyBlock(hw::Handle<hw::GameObject>& block) {
    // The handle is emptied as well, so that a second Hide finds nothing to destroy.
    if (block) block->engine().destroy(*block);
    block.reset();
}

}  // namespace

void PieceParts::Show(hw::GameObject& piece, const std::vector<hw::Handle<hw::GameObject>>& meshes,
                      hw::BoxCollider* trigger, const hw::Template& prefab,
                      const hw::Handle<hw::GameObject>& placement,
                      hw::Handle<hw::GameObject>& block) {
    ShowMeshes(meshes, true);
    if (trigger) trigger->setEnabled(true);
    // Comes before the prefab test, so that a piece without a prefab also ends up with an empty
    // handle.
    DestroyBlock(block);
    if (!prefab) return;
    const hw::Transform& at = placement ? placement->transform() : piece.transform();
    hw::GameObject& copy = piece.engine().instantiate(prefab, at.position(), at.rotation());
    // As a child, the copy follows when the piece is moved after being shown, as
    // Road::ActivateFirstTile does.
    copy.transform().setParent(&piece.transform(), true);
    block = &copy;
}

void PieceParts::Hide(const std::vector<hw::Handle<hw::GameObject>>& meshes,
                      hw::BoxCollider* trigger, hw::Handle<hw::GameObject>& block) {
    ShowMeshes(meshes, false);
    DestroyBlock(block);
    if (trigger) trigger->setEnabled(false);
}

}  // namespace haulway

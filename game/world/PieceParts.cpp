#include "game/world/PieceParts.h"

#include "engine/core/Engine.h"

namespace haulway {

void PieceParts::Show(const std::vector<hw::Handle<hw::GameObject>>& meshes, bool shown) {
    for (auto& m : meshes)
        if (m && m->activeSelf() != shown) m->setActive(shown);
}

hw::Handle<hw::GameObject> PieceParts::CreateBlock(hw::GameObject& piece,
                                                   const hw::Template& prefab,
                                                   const hw::Handle<hw::GameObject>& placement) {
    if (!prefab) return {};
    const hw::Transform& at = placement ? placement->transform() : piece.transform();
    hw::GameObject& block = piece.engine().instantiate(prefab, at.position(), at.rotation());
    block.transform().setParent(&piece.transform(), true);
    return &block;
}

void PieceParts::DestroyBlock(hw::Handle<hw::GameObject>& block) {
    if (block) block->engine().destroy(*block);
    block.reset();
}

}  // namespace haulway

#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace hw {
class BoxCollider;
}

namespace haulway {

// What cities and tiles do alike when they are shown and hidden: their meshes, their
// trigger volume and the copy of their block.
class PieceParts {
  public:
    // Shows the meshes, switches the trigger volume on and puts a fresh copy of `prefab`
    // at `placement` (attached to `piece` in place) into `block`, in place of any earlier
    // copy: a piece shown again while shown still has one block. No prefab, no block.
    static void Show(hw::GameObject& piece, const std::vector<hw::Handle<hw::GameObject>>& meshes,
                     hw::BoxCollider* trigger, const hw::Template& prefab,
                     const hw::Handle<hw::GameObject>& placement,
                     hw::Handle<hw::GameObject>& block);
    // Hides the meshes, destroys the block's copy and switches the trigger volume off.
    static void Hide(const std::vector<hw::Handle<hw::GameObject>>& meshes,
                     hw::BoxCollider* trigger, hw::Handle<hw::GameObject>& block);
};

}  // namespace haulway

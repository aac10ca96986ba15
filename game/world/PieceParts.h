#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace haulway {

// What cities and tiles do alike when they are shown and hidden.
class PieceParts {
  public:
    static void Show(const std::vector<hw::Handle<hw::GameObject>>& meshes, bool shown);
    // A fresh copy of `prefab` at `placement`, attached to `piece` in place; none
    // without a prefab.
    static hw::Handle<hw::GameObject> CreateBlock(hw::GameObject& piece, const hw::Template& prefab,
                                                  const hw::Handle<hw::GameObject>& placement);
    static void DestroyBlock(hw::Handle<hw::GameObject>& block);
};

}  // namespace haulway

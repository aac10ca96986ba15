#pragma once

#include <string>
#include <vector>

namespace hw {
class Engine;
}

namespace haulway {

// The "Menu" scene: continue, a new game in each city, the input modes and the
// web links, built by a SceneLoader from one template.
void BuildMenuScene(hw::Engine& engine, const std::vector<std::string>& cityNames);

}  // namespace haulway

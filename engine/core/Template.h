#pragma once

#include <functional>
#include <string>

namespace hw {

class GameObject;

// A recipe that builds a fresh object tree below a new root object.
// "Copying" a template runs the recipe again; no two copies share anything.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace hw

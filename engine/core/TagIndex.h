#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hw {

class GameObject;

// The active objects of an engine by tag, so that finding them costs the number
// found rather than the number of objects in the scene. An object is listed while
// it is active in the hierarchy and not destroyed, under the tag it has then. Each
// tag's list comes out in creation order; it is sorted again at the first lookup
// after it changed (a piece of the world shown or hidden changes many at once).
class TagIndex {
  public:
    void add(GameObject& o);
    void remove(GameObject& o);
    // In creation order; empty for a tag no active object has.
    const std::vector<GameObject*>& all(std::string_view tag);

  private:
    struct Bucket {
        std::vector<GameObject*> members;
        bool sorted = true;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unordered_map<std::string, Bucket, Hash, std::equal_to<>> buckets_;
    static const std::vector<GameObject*> kNone;
};

}  // namespace hw

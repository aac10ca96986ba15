#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstddef>
#include <map>
#include <memory>
#include <tuple>

#include "engine/physics/ColliderEntry.h"

namespace hw::physics {

// One Bullet shape per size: worlds repeat the same few boxes and spheres. A shape
// lives as long as a collider uses it.
class ShapeCache {
  public:
    // Gives the entry its collider's shape at the object's present scale.
    void build(ColliderEntry& e);
    // Whether the object's scale changed the shape's size since it was built.
    static bool Rescaled(const ColliderEntry& e);

  private:
    using Key = std::tuple<int, float, float, float>;
    template <class Make>
    std::shared_ptr<btCollisionShape> shared(const Key& key, Make make);
    void prune();

    std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
    size_t liveKinds_ = 0;
};

}  // namespace hw::physics

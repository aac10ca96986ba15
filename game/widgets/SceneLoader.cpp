/*
 * Instantiates one template at the origin when the component starts, or nothing if no template is
 * set.
 */
#include "game/widgets/SceneLoader.h"

#include "engine/core/Engine.h"

namespace haulway {

void SceneLoader::Start() {
    if (sceneObjects) engine().instantiate(sceneObjects, hw::Vec3(0.f), hw::math::Identity());
}

const hw::ExposedType& SceneLoader::Exposed() {
    // Exposes the template by its name alone, through a getter.
    static const auto table =
        hw::Exposure<SceneLoader>("SceneLoader").property("sceneObjects", [](const SceneLoader& s) {
            return s.sceneObjects.name;
        });
    return table;
}

}  // namespace haulway

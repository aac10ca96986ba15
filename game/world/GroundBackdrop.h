#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

class TilesMaster;

// The far ground: one wide sheet of grass drawn a little below the lowest shown
// piece and centred under the camera, so that beyond the fields and margins of the
// pieces the land goes on to the horizon instead of ending in sky. It is only
// drawn; the pieces' own ground is the solid one, and a truck that leaves it falls
// through to the rescue.
class GroundBackdrop : public hw::Behaviour {
  public:
    static constexpr float HalfSize = 2000.f;  // beyond the camera's far clip
    static constexpr float Recentre = 400.f;   // moved under the camera once this far off
    static constexpr float Below = 0.6f;       // under the lowest shown ground
    static constexpr int LookEvery = 30;       // frames between looks at an unchanged world

    hw::Handle<TilesMaster> tm;

    // The height of the lowest ground of the shown pieces, none when nothing is shown.
    std::optional<float> lowestShown() const;

    static const hw::ExposedType& Exposed();

  protected:
    void LateUpdate() override;

  private:
    // The shown pieces change when the truck enters one and while a road comes out;
    // between those the lowest ground is only looked at again now and then.
    bool shownMayHaveChanged();

    hw::Handle<hw::GameObject> camera_;
    std::optional<float> low_;
    const void* lastCity_ = nullptr;
    const void* lastTile_ = nullptr;
    int framesSinceLook_ = 0;
};

}  // namespace haulway

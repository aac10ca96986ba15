#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace hw {
class LightSource;
class MeshRenderer;
}  // namespace hw

namespace haulway {

// A city's street lamps: once the day-night cycle turns dark their heads glow and their
// lights pool on the street below them, and at dawn they go out again.
class StreetLamps : public hw::Behaviour {
  public:
    // Share of full daylight below which the lamps are on.
    static constexpr float DuskShare = 0.5f;
    static constexpr float LitEmission = 1.f;

    std::vector<hw::Handle<hw::MeshRenderer>> heads;
    std::vector<hw::Handle<hw::LightSource>> lights;
    bool lit = false;

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override { show(dark()); }
    void Update() override;

  private:
    bool dark() const;
    void show(bool on);
};

}  // namespace haulway

#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace hw {
class LightSource;
class MeshRenderer;
}  // namespace hw

namespace haulway {

// A traffic car's lamps: they glow and its headlight shines once the day-night
// cycle turns dark, and dim again at dawn.
class CarLamps : public hw::Behaviour {
  public:
    // Share of full daylight below which the lamps are on.
    static constexpr float DuskShare = 0.45f;
    static constexpr float LitEmission = 1.f;
    static constexpr float DayEmission = 0.1f;

    std::vector<hw::Handle<hw::MeshRenderer>> lamps;
    std::vector<hw::Handle<hw::LightSource>> beams;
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

#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace haulway {

// The frame-rate meter: the mean of the per-frame rates over each interval,
// and the longest frame since it started, in the bottom-left corner.
class GuyFPS : public hw::Behaviour {
  public:
    float updateInterval = 0.5f;
    float accum = 0.f;
    int frames = 0;
    float timeleft = 0.f;
    float longestFrame = 0.f;
    std::string format;

    // What the label says now.
    std::string label() const;

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

}  // namespace haulway

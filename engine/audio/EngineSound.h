#pragma once

#include "engine/core/Behaviour.h"

namespace hw {

class AudioSource;

// Keeps the engine note of a vehicle playing and raises its pitch with speed.
// Whoever drives the vehicle writes `speed` each frame.
class EngineSound : public Behaviour {
  public:
    float speed = 0.f;       // km/h
    float topSpeed = 120.f;  // km/h at which the pitch reaches `maxPitch`
    float idlePitch = 0.7f;
    float maxPitch = 2.2f;

    // The pitch for a speed: idle at standstill, rising linearly, capped at top speed.
    static float PitchFor(float speed, float topSpeed, float idlePitch, float maxPitch);

    void Start() override;
    void Update() override;

    static const ExposedType& Exposed();

  private:
    AudioSource* source();
};

}  // namespace hw

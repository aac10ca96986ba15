#pragma once

#include <set>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace hw {

// An on-screen pedal (or any held control): its input level rises towards 1
// while a pointer holds it and falls back to 0 after release, so a tap gives a
// short push and a hold gives the full pedal. Needs a raycast-target graphic
// on its object to catch pointers.
class PedalButton : public Behaviour, public PointerHandler {
  public:
    float riseRate = 4.f;  // level per second while held
    float fallRate = 4.f;  // level per second after release

    // 0..1
    float inputLevel() const { return level_; }
    bool isPressed() const { return !pointers_.empty(); }

    void OnPointerDown(const PointerEvent& e) override { pointers_.insert(e.pointerId); }
    void OnPointerUp(const PointerEvent& e) override { pointers_.erase(e.pointerId); }
    void Update() override;

    static const ExposedType& Exposed();

  protected:
    // A hidden pedal is let go at once.
    void OnDisable() override;

  private:
    std::set<int> pointers_;
    float level_ = 0.f;
};

}  // namespace hw

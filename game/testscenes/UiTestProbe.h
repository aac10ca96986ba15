#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace haulway {

// Counts the pointer events of the control it sits on and tells whether a
// pointer holds it, so that automation can check presses, releases and clicks.
class UiTestProbe : public hw::Behaviour, public hw::PointerHandler {
  public:
    int downs = 0;
    int ups = 0;
    int clicks = 0;
    bool held = false;

    static const hw::ExposedType& Exposed();

    void OnPointerDown(const hw::PointerEvent&) override;
    void OnPointerUp(const hw::PointerEvent&) override;
    void OnPointerClick(const hw::PointerEvent&) override { ++clicks; }

  private:
    int holding_ = 0;  // pointers down on this control
};

}  // namespace haulway

#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace hw {

// A control that calls its click listeners when a pointer goes down and comes
// up on it. Its object needs a raycast-target graphic (usually an Image) to be
// hit. While not `interactable` it still catches pointers but never clicks.
class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    UiEvent onClick;

    static const ExposedType& Exposed();

    // Clicks as a pointer would: only while interactable, active and enabled.
    // True when the listeners ran.
    bool Click();
    // Listener runs so far; the console compares it to tell whether a click landed.
    int clickCount() const { return clickCount_; }
    bool isPressed() const { return pressCount_ > 0; }
    // Colour multiplier for the button's graphics: dimmed while pressed or disabled.
    Vec4 tint() const;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

  protected:
    void OnDisable() override { pressCount_ = 0; }

  private:
    int pressCount_ = 0;
    int clickCount_ = 0;
};

}  // namespace hw

#pragma once

#include "engine/core/Math.h"

namespace hw {

class GameObject;

// What a pointer event tells its receiver. Positions are in screen pixels
// (origin top-left, y down), the same space as RectTransform::screenRect().
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.f};
    Vec2 delta{0.f};                // movement since the previous event of this pointer
    Vec2 pressPosition{0.f};        // where the pointer went down
    GameObject* pressed = nullptr;  // the object that took the pointer's down, if any
};

// Receives pointer events from the EventSystem. Mix into a Component or
// Behaviour (`class Pedal : public Behaviour, public PointerHandler`); the
// events reach it only while the component is active and enabled.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    // Sent to the object that took the down, wherever the pointer is released.
    virtual void OnPointerUp(const PointerEvent&) {}
    // After the up, when the pointer is released over the object that took the down.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    // A move of a pointer that is down, sent to the object that took the down.
    virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace hw

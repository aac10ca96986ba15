#pragma once

#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace hw {

class Canvas;
class Engine;
class GameObject;
class Graphic;

// Turns pointers into UI events. Each pointer has an id; several may be down
// at once (one finger on the wheel, another on the gas). A pointer hits the
// front-most live raycast-target graphic under it; the event goes to the
// nearest object at or above the hit that has a live PointerHandler, and to
// every live handler on that object. A down is remembered per pointer: the up
// goes to that object wherever the pointer is released, and a click follows
// only when it is released over the same object.
//
// Positions are screen pixels, origin top-left, y down. Pointer 0 is the
// primary pointer (the mouse): it keeps hovering after its up. Other ids are
// touches: their up also ends their hover.
class EventSystem : public EngineSystem {
  public:
    static constexpr int PrimaryPointer = 0;

    // What a pointer call found: the object that took the event (or none) and
    // whether an up ended in a click.
    struct Outcome {
        Handle<GameObject> target;
        bool clicked = false;
    };

    explicit EventSystem(Engine& engine) : engine_(engine) {}
    // The engine's event system, created on first use.
    static EventSystem& Of(Engine& engine);

    // The window's drawable size; every canvas, and every canvas made later, scales to it.
    void setScreenSize(const Vec2& pixels);
    Vec2 screenSize() const { return screenSize_; }

    Outcome pointerDown(int id, const Vec2& position);
    Outcome pointerMove(int id, const Vec2& position);
    Outcome pointerUp(int id, const Vec2& position);
    // Ends a pointer without a click (a touch cancelled, the window lost focus).
    void cancelPointer(int id);
    void cancelAll();

    bool isPointerDown(int id) const;
    GameObject* pressedObject(int id) const;
    // True when the pointer's last position is over any raycast-target graphic.
    bool isPointerOverUi(int id) const;

    // The front-most hit graphic, or null.
    Graphic* raycast(const Vec2& position) const;
    // The object an event at `position` goes to, or null.
    GameObject* targetAt(const Vec2& position) const;
    // The nearest object at or above `hit` with a live PointerHandler.
    static GameObject* HandlerTarget(GameObject* hit);

    // The front-most active root canvas, whose units the console's pointer commands use.
    Canvas* mainCanvas() const;
    Vec2 canvasToScreen(const Vec2& canvasPosition) const;

  private:
    struct Pointer {
        Vec2 position{0.f};
        Vec2 pressPosition{0.f};
        Handle<GameObject> pressed;
        Handle<GameObject> hovered;
        bool down = false;
    };
    using Hook = void (PointerHandler::*)(const PointerEvent&);

    static void Send(GameObject* target, Hook hook, const PointerEvent& event);
    PointerEvent eventFor(int id, const Pointer& p, const Vec2& delta) const;
    void hover(int id, Pointer& p, GameObject* target);
    void release(int id, const Vec2& position, bool allowClick, Outcome& outcome);

    Engine& engine_;
    Vec2 screenSize_{0.f};
    std::map<int, Pointer> pointers_;
};

}  // namespace hw

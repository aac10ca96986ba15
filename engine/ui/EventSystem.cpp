/*
 * Turns pointer positions into handler calls. A down, move or up finds its target by raycast and a
 * climb through the parents, then sends hooks and updates the hover. Handlers run in the middle of
 * these calls and may call back in, so targets are held as handles and a pointer's map entry is
 * looked up again after handlers have run. pointerUp and cancelPointer both end a press through
 * release.
 */
#include "engine/ui/EventSystem.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawOrder.h"

namespace hw {

EventSystem& EventSystem::Of(Engine& engine) {
    if (auto* e = engine.system<EventSystem>()) return *e;
    return engine.addSystem(std::make_unique<EventSystem>(engine));
}

void EventSystem::setScreenSize(const Vec2& pixels) {
    // Told every frame; the canvases (inactive ones too) hear only of a change, and a
    // canvas made later takes the size as it wakes.
    if (!(pixels.x > 0.f && pixels.y > 0.f) || pixels == screenSize_) return;
    screenSize_ = pixels;
    for (Canvas* c : engine_.findObjectsOfType<Canvas>(true))
        c->setScreenSize(pixels);
}

Graphic* EventSystem::raycast(const Vec2& position) const {
    auto graphics = UiDrawOrder::Graphics(engine_);
    // Walks the draw order backwards, so the graphic drawn last wins.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->screenRect().contains(position)) return *it;
    return nullptr;
}

GameObject* EventSystem::HandlerTarget(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get()))
                return &t->gameObject();
    return nullptr;
}

GameObject* EventSystem::targetAt(const Vec2& position) const {
    Graphic* hit = raycast(position);
    // Only the front-most hit is tried: a raycast target with no handler at or above it blocks the
    // ones behind.
    return hit ? HandlerTarget(&hit->gameObject()) : nullptr;
}

void EventSystem::Send(GameObject* target, Hook hook, const PointerEvent& event) {
    if (!target) return;
    // A handler may deactivate or destroy things; take the list first, check each before its call.
    std::vector<Handle<Component>> handlers;
    for (auto& c : target->components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers)
        if (h && h->isActiveAndEnabled()) (dynamic_cast<PointerHandler*>(h.get())->*hook)(event);
}

PointerEvent EventSystem::eventFor(int id, const Pointer& p, const Vec2& delta) const {
    return PointerEvent{id, p.position, delta, p.pressPosition, p.pressed.get()};
}

void EventSystem::hover(int id, Pointer& p, GameObject* target) {
    if (p.hovered.get() == target) return;
    Handle<GameObject> old = p.hovered, now(target);
    // Stored before the sends, so a handler that calls back in sees the new hover. An exit handler
    // may erase this entry, so p is not used after this and the event is built first.
    p.hovered = now;
    PointerEvent event = eventFor(id, p, Vec2(0.f));
    Send(old.get(), &PointerHandler::OnPointerExit, event);
    Send(now.get(), &PointerHandler::OnPointerEnter, event);
}

EventSystem::Outcome EventSystem::pointerDown(int id, const Vec2& position) {
    if (isPointerDown(id)) cancelPointer(id);  // a lost up; never click on it
    Pointer& p = pointers_[id];
    p.position = p.pressPosition = position;
    p.down = true;
    Handle<GameObject> target(targetAt(position));
    hover(id, p, target.get());
    Pointer& q = pointers_[id];  // handlers may have changed the pointers
    q.down = true;
    // Set before the send, so the event and pressedObject() already name the target when
    // OnPointerDown runs.
    q.pressed = target;
    Send(target.get(), &PointerHandler::OnPointerDown, eventFor(id, q, Vec2(0.f)));
    return Outcome{target, false};
}

EventSystem::Outcome EventSystem::pointerMove(int id, const Vec2& position) {
    Pointer& p = pointers_[id];
    Vec2 delta = position - p.position;
    p.position = position;
    Handle<GameObject> target(targetAt(position));
    hover(id, p, target.get());
    // An enter or exit handler may have erased the entry that p refers to.
    Pointer& q = pointers_[id];
    // Drags go to the pressed object even after the pointer has left it; a move from 100,100 to
    // 130,90 sends a delta of 30,-10.
    if (q.down && q.pressed) Send(q.pressed.get(), &PointerHandler::OnDrag, eventFor(id, q, delta));
    return Outcome{target, false};
}

EventSystem::Outcome EventSystem::pointerUp(int id, const Vec2& position) {
    Outcome outcome;
    release(id, position, true, outcome);
    return outcome;
}

void EventSystem::cancelPointer(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (it->second.down) {
        Outcome ignored;
        // The position passed is a reference into the map entry, so with allowClick false release
        // must not read it once a handler has run.
        release(id, it->second.position, false, ignored);
        return;
    }
    hover(id, it->second, nullptr);
    // Erased by id, since an exit handler may already have removed the entry and left the iterator
    // dangling.
    pointers_.erase(id);
}

void EventSystem::cancelAll() {
    // Ids are copied first because cancelPointer erases entries from the map.
    std::vector<int> ids;
    for (auto& [id, p] : pointers_)
        ids.push_back(id);
    for (int id : ids)
        cancelPointer(id);
}

void EventSystem::release(int id, const Vec2& position, bool allowClick, Outcome& outcome) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) return;
    Pointer& p = it->second;
    p.position = position;
    // Cleared before any handler runs, so a nested release of this pointer returns at the check
    // above.
    p.down = false;
    Handle<GameObject> target(targetAt(position));
    outcome.target = target;
    Handle<GameObject> pressed = p.pressed;
    PointerEvent event = eventFor(id, p, Vec2(0.f));
    Send(pressed.get(), &PointerHandler::OnPointerUp, event);
    // Tested after the up was sent, so an object its own up handler destroyed gets no click. The
    // null check also keeps a press and release over empty space from matching as equal.
    if (allowClick && pressed && pressed == target) {
        Send(target.get(), &PointerHandler::OnPointerClick, event);
        outcome.clicked = true;
    }
    it = pointers_.find(id);
    if (it == pointers_.end()) return;
    it->second.pressed.reset();
    if (id == PrimaryPointer) {
        // Raycast again, since the handlers may have moved or hidden what was under the pointer.
        hover(id, it->second, allowClick ? targetAt(position) : nullptr);
    } else {
        hover(id, it->second, nullptr);
        pointers_.erase(id);
    }
}

bool EventSystem::isPointerDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}

GameObject* EventSystem::pressedObject(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down ? it->second.pressed.get() : nullptr;
}

bool EventSystem::isPointerOverUi(int id) const {
    auto it = pointers_.find(id);
    // Counts graphics with no handler too, unlike targetAt.
    return it != pointers_.end() && raycast(it->second.position) != nullptr;
}

Canvas* EventSystem::mainCanvas() const {
    auto canvases = UiDrawOrder::Canvases(engine_);
    return canvases.empty() ? nullptr : canvases.back();
}

Vec2 EventSystem::canvasToScreen(const Vec2& canvasPosition) const {
    Canvas* c = mainCanvas();
    return c ? c->canvasToScreen(canvasPosition) : canvasPosition;
}

}  // namespace hw

#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

// The static field through which a manager T is reached (`instance`, `Instance` or
// `_instance`). It holds nothing itself: the registered T lives in its engine's
// services, so every engine has its own, and the field reads empty once that T is
// destroyed. Reading the field asks the current engine; `In` asks a given one.
//
// Every manager registers through `claim`, under one rule:
//
//   The first one stays. A manager claims the field when it is created. While another
//   live T is registered in its engine, the newcomer gives way: it is switched off at
//   once (it never runs OnEnable, Start or Update) and its object is destroyed at the
//   end of the frame. When the registered T is destroyed the field reads empty, and the
//   next T created takes it.
//
// So exactly one T is in use at a time. A manager that survives scene loads keeps its
// place when the next scene brings a copy of its own; a scene's manager is destroyed
// with its scene before the next scene is built, so the next scene's takes over.
template <class T>
class RegisteredInstance {
  public:
    // The T registered in `engine`, or null.
    static T* In(const hw::Engine& engine) { return engine.services().get<T>(); }

    T* get() const {
        const hw::Engine* engine = hw::Engine::current();
        return engine ? In(*engine) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    operator hw::Handle<T>() const { return hw::Handle<T>(get()); }

    // The rule above: true when `self` is the registered T afterwards, false when it
    // gave way.
    bool claim(T& self) const {
        hw::Engine& engine = self.engine();
        T* registered = In(engine);
        if (registered == &self) return true;
        if (registered) {
            self.setEnabled(false);
            engine.destroy(self.gameObject());
            return false;
        }
        engine.services().template provide<T>(self, self);
        return true;
    }
};

}  // namespace haulway

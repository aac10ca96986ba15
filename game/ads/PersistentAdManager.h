#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Base of an ad manager T of which one instance serves the whole run: the
// first registers itself in `_instance` and survives scene loads, and a later one
// gives way (see RegisteredInstance). The registered one starts its routine `wait()`
// before its first frame.
template <class T>
class PersistentAdManager : public hw::Behaviour {
  public:
    static RegisteredInstance<T> _instance;
    static T* Instance() { return _instance.get(); }

  protected:
    void Awake() override {
        if (_instance.claim(static_cast<T&>(*this))) gameObject().surviveSceneLoads();
    }
    // Only the registered one starts: one that gave way is switched off.
    void Start() override { StartRoutine(static_cast<T*>(this)->wait()); }
};

template <class T>
RegisteredInstance<T> PersistentAdManager<T>::_instance;

}  // namespace haulway

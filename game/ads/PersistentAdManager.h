#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Base of an ad manager T of which one instance serves the whole run: the
// first registers itself in `_instance` and survives scene loads, any later one
// destroys its own object. The registered one starts its routine `wait()`
// before its first frame.
template <class T>
class PersistentAdManager : public hw::Behaviour {
  public:
    static RegisteredInstance<T> _instance;
    static T* Instance() { return _instance.get(); }

  protected:
    void Awake() override {
        if (_instance.keepFirstLater(static_cast<T&>(*this))) gameObject().surviveSceneLoads();
    }
    void Start() override {
        if (_instance.get() == static_cast<T*>(this)) StartRoutine(static_cast<T*>(this)->wait());
    }
    void OnDestroy() override { _instance.release(static_cast<T&>(*this)); }
};

template <class T>
RegisteredInstance<T> PersistentAdManager<T>::_instance;

}  // namespace haulway

#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Base of a manager T of which one instance is in use at a time. `Instance`
// finds or creates it; a second one gives way (see RegisteredInstance).
template <class T>
class Singleton : public hw::Behaviour {
  public:
    static RegisteredInstance<T> instance;

    // The registered T of `engine`; with none, the first T found in it (also an inactive
    // one) or else a new object named after the class, registered.
    static T& Instance(hw::Engine& engine) {
        if (T* registered = instance.In(engine)) return *registered;
        T* found = engine.findObjectOfType<T>(true);
        T& t = found ? *found : engine.createObject(TypeName()).template addComponent<T>();
        instance.claim(t);
        return t;
    }
    // The same in the current engine.
    static T& Instance() { return Instance(*hw::Engine::current()); }

    static std::string TypeName() {
        if constexpr (hw::HasExposure<T>) {
            return T::Exposed().typeName();
        } else {
            return "Singleton";
        }
    }

  protected:
    void Awake() override { instance.claim(static_cast<T&>(*this)); }
};

template <class T>
RegisteredInstance<T> Singleton<T>::instance;

}  // namespace haulway

#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// Base of a manager T of which one instance is in use at a time. `Instance`
// finds or creates it; a second one destroys its own object at the end of the frame.
template <class T>
class Singleton : public hw::Behaviour {
  public:
    // Reads empty once the registered object is destroyed.
    static RegisteredInstance<T> instance;

    static T& Instance() {
        if (!instance) {
            hw::Engine& engine = *hw::Engine::current();
            if (T* found = engine.findObjectOfType<T>(true)) {
                instance = found;
            } else {
                hw::GameObject& o = engine.createObject(TypeName());
                T& created = o.addComponent<T>();
                instance = &created;
            }
        }
        return *instance;
    }

    static std::string TypeName() {
        if constexpr (hw::HasExposure<T>) {
            return T::Exposed().typeName();
        } else {
            return "Singleton";
        }
    }

  protected:
    void Awake() override { instance.keepFirstLater(static_cast<T&>(*this)); }
};

template <class T>
RegisteredInstance<T> Singleton<T>::instance;

}  // namespace haulway

#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

// The static field through which a manager T is reached (`instance`, `Instance` or
// `_instance`): a weak handle to the one T in use, so it reads empty once that T is
// destroyed, with the ways a manager registers itself. Every class with such a field
// declares it with this type and registers through it.
template <class T>
class RegisteredInstance : public hw::Handle<T> {
  public:
    RegisteredInstance() = default;
    using hw::Handle<T>::operator=;
    RegisteredInstance& operator=(T* self) {
        hw::Handle<T>::operator=(hw::Handle<T>(self));
        return *this;
    }

    // Registers `self` in place of any earlier one.
    void take(T& self) { *this = &self; }

    // The singleton() contract: with another T registered, `self`'s object is destroyed
    // at once and false returned; otherwise `self` is registered.
    bool keepFirst(T& self) {
        if (other(self)) {
            self.engine().destroyImmediate(self.gameObject());
            return false;
        }
        take(self);
        return true;
    }

    // As keepFirst, but the newcomer's object is destroyed at the end of the frame.
    bool keepFirstLater(T& self) {
        if (other(self)) {
            self.engine().destroy(self.gameObject());
            return false;
        }
        take(self);
        return true;
    }

    // Clears the field when `self` is the registered one (its destruction).
    void release(const T& self) {
        if (this->get() == &self) this->reset();
    }

  private:
    bool other(const T& self) const { return this->get() && this->get() != &self; }
};

}  // namespace haulway

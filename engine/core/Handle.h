#pragma once

#include <memory>

namespace hw {

class Component;
class GameObject;

// Liveness token owned by every engine object; handles observe it so that a
// reference to a destroyed object reads as empty instead of dangling.
class Lifetime {
  public:
    // The object or component the token belongs to, so that a handle can name its
    // target without knowing the target's class.
    struct Owner {
        const GameObject* object = nullptr;
        const Component* component = nullptr;
    };

    Lifetime() : owner_(std::make_shared<Owner>()) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    void bind(const GameObject& object) { owner_->object = &object; }
    void bind(const Component& component) { owner_->component = &component; }

    void end() { owner_.reset(); }
    bool alive() const { return owner_ != nullptr; }
    // The token, shared with the owner record (an aliasing pointer to its first byte).
    std::weak_ptr<char> observe() const {
        return std::shared_ptr<char>(owner_, reinterpret_cast<char*>(owner_.get()));
    }
    // What an observed token belongs to; null once it has ended.
    static const Owner* OwnerOf(const std::weak_ptr<char>& token) {
        return reinterpret_cast<const Owner*>(token.lock().get());
    }

  private:
    std::shared_ptr<Owner> owner_;
};

// Weak reference to a game object or component.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            ptr_ = target;
            token_ = target->lifetime().observe();
        }
    }
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    // The target as its owner record, for naming it where its class is not known.
    const Lifetime::Owner* owner() const { return Lifetime::OwnerOf(token_); }

    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace hw

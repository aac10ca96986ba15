#pragma once

#include <memory>

namespace hw {

// Liveness token owned by every engine object; handles observe it so that a
// reference to a destroyed object reads as empty instead of dangling.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<char> observe() const { return token_; }

  private:
    std::shared_ptr<char> token_;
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

    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace hw

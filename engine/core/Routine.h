#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace hw {

struct Time;
using RoutineId = uint64_t;

// A frame-stepped routine: a C++20 coroutine hosted by a behaviour.
// Inside it, `co_await WaitSeconds(s)`, `co_await WaitUntil(pred)` or
// `co_await NextFrame()`; the engine resumes it on a later frame. When its
// host is deactivated or destroyed it ends without running its remaining steps.
class Routine {
  public:
    struct Wait {
        enum class Kind { None, NextFrame, Seconds, Until };
        Kind kind = Kind::None;
        double until = 0.0;  // scaled time to resume at
        std::function<bool()> condition;
    };

    struct promise_type {
        Wait wait;
        const Time* time = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

  private:
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {Routine::Wait::Kind::NextFrame, 0.0, {}};
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (stands still while the time scale is 0).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the condition holds; it is checked once per frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {Routine::Wait::Kind::Until, 0.0, std::move(condition)};
    }
    void await_resume() const noexcept {}
};

}  // namespace hw

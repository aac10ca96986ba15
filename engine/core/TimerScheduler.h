#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hw {

class Behaviour;
struct Time;

// Repeating and one-shot timers of behaviours, addressed by name, in game time.
// A timer keeps running while its behaviour exists, until it is cancelled.
class TimerScheduler {
  public:
    explicit TimerScheduler(const Time& time) : time_(time) {}

    void add(const Behaviour& host, std::string name, float first, float every,
             std::function<void()> action);
    void cancel(const Behaviour& host, const std::string& name);
    void cancelAll(const Behaviour& host);
    bool active(const Behaviour& host, const std::string& name) const;
    // Calls every timer that has come due, as often as it came due.
    void tick();
    void reap();

  private:
    struct Entry {
        const Behaviour* host;
        std::weak_ptr<char> hostAlive;
        std::string name;
        double due;
        float every;
        std::function<void()> action;
        bool cancelled = false;
    };
    const Time& time_;
    std::vector<Entry> entries_;
};

}  // namespace hw

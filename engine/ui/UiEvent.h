#pragma once

#include <functional>
#include <vector>

namespace hw {

// A list of callbacks, such as a button's click listeners, wired by scene builders.
class UiEvent {
  public:
    using Listener = std::function<void()>;

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Calls a copy of the list, so a listener may add or remove listeners safely.
    void invoke() const {
        auto copy = listeners_;
        for (auto& l : copy)
            if (l) l();
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace hw

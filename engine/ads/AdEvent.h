#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace hw::ads {

// An event of an ad network: handlers subscribe and are called, in the order
// they subscribed, each time the network raises it.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    void subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void raise(Args... args) const {
        // A copy: a handler may subscribe more.
        auto handlers = handlers_;
        for (auto& h : handlers)
            h(args...);
    }
    size_t size() const { return handlers_.size(); }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace hw::ads

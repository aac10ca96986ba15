#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeKey.h"

namespace hw {

// Typed notices that a piece raises for whoever listens, so that it need know nothing of
// its listeners: a lower piece tells a higher one something without including it. An
// event is a small struct of the publisher's; delivery is immediate, to the listeners of
// its type in the order they subscribed. A listener goes with the component that owns it.
class Events {
  public:
    template <class E>
    void subscribe(const Component& owner, std::function<void(const E&)> handler) {
        listenersOf(TypeKey<E>())
            .push_back({owner.lifetime().observe(),
                        [h = std::move(handler)](const void* e) { h(*static_cast<const E*>(e)); }});
    }

    // Delivers `event` to every listener of its type whose owner lives, and returns
    // how many heard it. Listeners subscribed during the delivery hear the next one.
    template <class E>
    int publish(const E& event) {
        std::vector<Listener>& list = listenersOf(TypeKey<E>());
        const std::vector<Listener> now = list;
        int heard = 0;
        for (const Listener& l : now) {
            if (l.owner.expired()) continue;
            l.call(&event);
            ++heard;
        }
        std::erase_if(listenersOf(TypeKey<E>()),
                      [](const Listener& l) { return l.owner.expired(); });
        return heard;
    }

  private:
    struct Listener {
        std::weak_ptr<char> owner;
        std::function<void(const void*)> call;
    };

    std::vector<Listener>& listenersOf(const void* key) {
        for (auto& [k, list] : listeners_)
            if (k == key) return list;
        return listeners_.emplace_back(key, std::vector<Listener>{}).second;
    }

    std::vector<std::pair<const void*, std::vector<Listener>>> listeners_;
};

}  // namespace hw

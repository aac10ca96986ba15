#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeKey.h"

namespace hw {

// The one provider of each service interface: a higher piece offers what lower ones may
// ask of it (an interface of its own operations), and they ask the engine for it instead
// of including the higher piece. It reads as none once its owner is destroyed.
class Services {
  public:
    // Makes `service` the provider of I, in place of any earlier one, for as long as
    // `owner` lives.
    template <class I>
    void provide(const Component& owner, I& service) {
        provide<I>(owner.lifetime(), service);
    }
    template <class I>
    void provide(const Lifetime& owner, I& service) {
        Provider p{TypeKey<I>(), owner.observe(), static_cast<void*>(&service)};
        if (Provider* old = find(TypeKey<I>())) {
            *old = std::move(p);
        } else {
            providers_.push_back(std::move(p));
        }
    }

    // Withdraws `service` if it is the provider of I.
    template <class I>
    void withdraw(const I& service) {
        std::erase_if(providers_, [&](const Provider& p) {
            return p.key == TypeKey<I>() && p.service == static_cast<const void*>(&service);
        });
    }

    template <class I>
    I* get() const {
        for (const Provider& p : providers_)
            if (p.key == TypeKey<I>())
                return p.owner.expired() ? nullptr : static_cast<I*>(p.service);
        return nullptr;
    }

  private:
    struct Provider {
        const void* key = nullptr;
        std::weak_ptr<char> owner;
        void* service = nullptr;
    };
    Provider* find(const void* key) {
        for (Provider& p : providers_)
            if (p.key == key) return &p;
        return nullptr;
    }
    std::vector<Provider> providers_;
};

}  // namespace hw

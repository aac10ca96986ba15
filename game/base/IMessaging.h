#pragma once

namespace haulway {

// Subscription to game messages.
class IMessaging {
  public:
    virtual ~IMessaging() = default;
    virtual void subscribe() = 0;
    virtual void unsubscribe() = 0;
};

}  // namespace haulway

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"

namespace hw {

class Engine;

// Whether the device has a network route to the configured server's host. It
// is looked at again once a second of real time; a host name is resolved on a
// worker thread so that no frame waits for the name service. Without a host
// there is no network for the game. Tests force the flag on or off.
class NetworkReachability : public EngineSystem {
  public:
    explicit NetworkReachability(Engine& engine);
    ~NetworkReachability() override;
    static NetworkReachability& Of(Engine& engine);

    // The host (a name or an address) and port to find a route to; empty: none.
    void setTarget(std::string host, int port);
    const std::string& host() const { return host_; }
    void force(std::optional<bool> reachable) { forced_ = reachable; }
    std::optional<bool> forced() const { return forced_; }

    bool reachable() const { return forced_ ? *forced_ : routed_; }

    void beginFrame() override;

    // True when the machine has a route to one of the host's addresses; a name
    // is resolved first (which may take a while).
    static bool RouteTo(const std::string& host, int port);
    // The host is an address literal, checked without the name service.
    static bool IsAddress(const std::string& host);

  private:
    struct Probe;
    void check();

    Engine& engine_;
    std::string host_;
    int port_ = 0;
    std::optional<bool> forced_;
    bool routed_ = false;
    double nextCheck_ = 0.0;
    std::shared_ptr<Probe> probe_;  // a name being resolved on its worker
};

}  // namespace hw

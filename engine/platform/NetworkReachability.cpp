#include "engine/platform/NetworkReachability.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"

namespace hw {
namespace {

constexpr double CheckEvery = 1.0;  // seconds of real time

bool RouteToAddresses(const addrinfo* list) {
    for (const addrinfo* a = list; a; a = a->ai_next) {
        // Connecting a datagram socket sends nothing; it only asks the kernel
        // for a route to the address.
        int fd = ::socket(a->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        const bool routed = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
        if (routed) return true;
    }
    return false;
}

bool Resolve(const std::string& host, int port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0) return false;
    const bool routed = RouteToAddresses(list);
    ::freeaddrinfo(list);
    return routed;
}

}  // namespace

struct NetworkReachability::Probe {
    std::atomic<bool> finished{false};
    std::atomic<bool> routed{false};
};

NetworkReachability::NetworkReachability(Engine& engine) : engine_(engine) {}

NetworkReachability::~NetworkReachability() = default;

NetworkReachability& NetworkReachability::Of(Engine& engine) {
    if (auto* r = engine.system<NetworkReachability>()) return *r;
    return engine.addSystem(std::make_unique<NetworkReachability>(engine));
}

bool NetworkReachability::IsAddress(const std::string& host) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return false;
    ::freeaddrinfo(list);
    return true;
}

bool NetworkReachability::RouteTo(const std::string& host, int port) {
    if (host.empty()) return false;
    return Resolve(host, port, IsAddress(host) ? AI_NUMERICHOST : 0);
}

void NetworkReachability::setTarget(std::string host, int port) {
    host_ = std::move(host);
    port_ = port;
    probe_.reset();
    routed_ = false;
    check();
}

void NetworkReachability::check() {
    nextCheck_ = engine_.time().unscaledTime + CheckEvery;
    if (host_.empty()) {
        routed_ = false;
        return;
    }
    if (IsAddress(host_)) {
        routed_ = RouteTo(host_, port_);
        return;
    }
    if (probe_) return;  // the last name lookup is still running
    auto probe = std::make_shared<Probe>();
    probe_ = probe;
    // The worker owns its share of the probe; a probe that outlives this object
    // (a slow name service at exit) is only written and then freed by it.
    std::thread([probe, host = host_, port = port_] {
        probe->routed = RouteTo(host, port);
        probe->finished = true;
    }).detach();
}

void NetworkReachability::beginFrame() {
    if (probe_ && probe_->finished) {
        routed_ = probe_->routed;
        probe_.reset();
    }
    if (engine_.time().unscaledTime >= nextCheck_) check();
}

}  // namespace hw

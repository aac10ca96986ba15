#pragma once

#include <string>

#include "engine/core/EngineSystem.h"

namespace hw {
class Engine;
}

namespace haulway {

// Where an engine's app reaches out, from its deployment file (RegisterMonetization sets
// them): the configuration server's base address, "http://host:8080/game" (empty when no
// host is set), and the promotional link a promo manager starts with. Each engine has its
// own, so that two programs in one process reach two servers.
struct ServerAddresses : hw::EngineSystem {
    std::string endPointUrl;
    std::string promoUrl;

    static ServerAddresses& Of(hw::Engine& engine);
};

}  // namespace haulway

#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace haulway {

// Marks a trailer under a truck model and lists the cargo names it carries.
class TrailerMaster : public hw::Behaviour {
  public:
    std::vector<std::string> cargoTypes;

    bool Carries(const std::string& cargo) const;

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

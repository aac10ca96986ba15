#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

// The light objects of one truck, one per light mode.
class Lights : public hw::Behaviour {
  public:
    std::vector<hw::Handle<hw::GameObject>> lights;

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

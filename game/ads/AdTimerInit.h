#pragma once

#include "engine/core/Behaviour.h"

namespace haulway {

// Carries the scene's test-ads flag; nothing reads it.
class AdTimerInit : public hw::Behaviour {
  public:
    bool test_ads = false;

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

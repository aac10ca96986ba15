#pragma once

#include "engine/core/Behaviour.h"

namespace haulway {

// Marks the label over a mission point that invites the player to take a job.
class GetJobText : public hw::Behaviour {
  public:
    static const hw::ExposedType& Exposed();
};

}  // namespace haulway

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

// On the cancel confirmation dialog: each time the dialog opens it names the
// cash that cancelling the running job takes.
class CancelMissionPenalty : public hw::Behaviour {
  public:
    hw::Handle<hw::Text> penaltyText;

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override;
};

}  // namespace haulway

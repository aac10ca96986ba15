#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

class DataContainer;

// A cash label: shows the player's cash every frame, a debt with its minus sign.
class MoneyText : public hw::Behaviour {
  public:
    hw::Handle<hw::Text> moneyText;
    DataContainer* dc = nullptr;

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace haulway

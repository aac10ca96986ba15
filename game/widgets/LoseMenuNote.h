#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

// The lose screen's note under MAIN MENU: what the menu keeps of the career. A drive
// lost for fuel or health keeps the cash, the trucks and the upgrades; one lost with
// the cash below zero leaves the menu only a new career, which loses them.
class LoseMenuNote : public hw::Behaviour {
  public:
    static constexpr const char* Keeps = "KEEPS YOUR CASH, YOUR TRUCKS AND YOUR UPGRADES.";
    static constexpr const char* Loses =
        "WITH CASH BELOW ZERO A NEW GAME STARTS A NEW CAREER: TRUCKS AND UPGRADES ARE LOST.";

    hw::Handle<hw::Text> note;

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override { Update(); }
    void Update() override;
};

}  // namespace haulway

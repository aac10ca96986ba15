#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace haulway {

class DataContainer;

// The menu's continue button: pressable only while a drive is saved and the
// career is not lost (cash below zero).
class LoadGameManager : public hw::Behaviour {
  public:
    hw::Handle<hw::Button> loadGameButton;
    DataContainer* dc = nullptr;

    // Opens "Game"; a saved drive continues where it was saved.
    void LoadGame();

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
};

}  // namespace haulway

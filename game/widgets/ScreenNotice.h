#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// A short message over every screen of the scene: a refused purchase ("NOT ENOUGH
// CASH" and the price), a saved game, a save that failed ("GAME NOT SAVED" and why). It stands for
// two seconds of real time, so that it also goes away over a paused game, and lets every touch
// through.
class ScreenNotice : public hw::Behaviour {
  public:
    static constexpr float ShowSeconds = 2.f;
    // A save that failed stands longer: the reason is worth reading.
    static constexpr float FailureSeconds = 5.f;

    // The notice of the current scene.
    static RegisteredInstance<ScreenNotice> instance;

    hw::Handle<hw::GameObject> panel;  // shown while the message stands
    hw::Handle<hw::Text> message;
    hw::Handle<hw::Text> detail;
    float timer = 0.f;

    void Show(const std::string& text, const std::string& more);
    void ShowFor(const std::string& text, const std::string& more, float seconds);

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace haulway

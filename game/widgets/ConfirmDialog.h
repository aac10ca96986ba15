#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

// A question over every screen with YES and NO, for a step that cannot be undone:
// it says what is lost, and only YES takes the step. Its object is the panel.
class ConfirmDialog : public hw::Behaviour {
  public:
    hw::Handle<hw::Text> question;
    hw::Handle<hw::Text> detail;

    // Shows the question; `onYes` runs if the player answers YES, `onNo` if NO.
    void Ask(const std::string& title, const std::string& lost, std::function<void()> onYes,
             std::function<void()> onNo = {});
    void Yes();
    void No();

    static const hw::ExposedType& Exposed();

  private:
    std::function<void()> onYes_;
    std::function<void()> onNo_;
};

}  // namespace haulway

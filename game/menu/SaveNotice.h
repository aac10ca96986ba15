#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

// The menu's notice that the save file could not be read: `panel` is shown once, when
// the menu opens after the load refused the file, with the name of the kept copy.
class SaveNotice : public hw::Behaviour {
  public:
    hw::Handle<hw::GameObject> panel;
    hw::Handle<hw::Text> detail;

    // Hides the notice (its OK button).
    void Dismiss();

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
};

}  // namespace haulway

#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace haulway {

// The menu's notice of what the game could not use from the data folder, told once
// when the menu opens after it happened: a save file it refused (a new game starts), a
// running job it dropped (the career goes on), settings it could not read (back at
// their defaults), each with the name the old file is kept as. `panel` shows one at a
// time; OK shows the next.
class SaveNotice : public hw::Behaviour {
  public:
    hw::Handle<hw::GameObject> panel;
    hw::Handle<hw::Text> title;
    hw::Handle<hw::Text> detail;

    static constexpr const char* RefusedSave = "THE SAVED GAME COULD NOT BE READ";
    static constexpr const char* DroppedJob = "THE RUNNING JOB COULD NOT BE CONTINUED";
    static constexpr const char* ResetSettings = "THE SETTINGS COULD NOT BE READ";

    // Hides the notice, or shows the next one (its OK button).
    void Dismiss();

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;

  private:
    struct Told {
        std::string title, detail;
    };
    void showNext();
    std::vector<Told> toTell_;
};

}  // namespace haulway

/*
 * Gathers up to three messages into a queue when the menu starts, then shows them one by one in
 * the same panel. Start() takes the file names left by the data container and the stored settings,
 * where an empty name means there is nothing to tell, and calls showNext(), as each Dismiss()
 * does.
 */
#include "game/menu/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "game/save/DataContainer.h"

namespace haulway {

void SaveNotice::Start() {
    // Each says what happened, then on a line of its own where the old file is.
    // Told once: each is cleared as it is taken, so the next menu does not show it again.
    if (DataContainer* dc = DataContainer::Of(engine())) {
        if (!dc->refusedSave.empty())
            toTell_.push_back(
                {RefusedSave, "A NEW GAME STARTS.\nTHE OLD FILE IS KEPT AS " + dc->refusedSave});
        if (!dc->droppedJob.empty())
            toTell_.push_back({DroppedJob,
                               "IT NAMES A PLACE THIS WORLD LACKS; YOUR CAREER GOES ON.\nTHE "
                               "FILE AS IT WAS IS KEPT AS " +
                                   dc->droppedJob});
        dc->refusedSave.clear();
        dc->droppedJob.clear();
    }
    // The settings belong to the platform, so they are checked even when no game data is loaded.
    hw::StoredSettings& settings = hw::Platform::Of(engine()).settings();
    if (!settings.keptDamaged.empty())
        toTell_.push_back(
            {ResetSettings,
             "THEY ARE BACK TO THEIR DEFAULTS.\nTHE OLD FILE IS KEPT AS " + settings.keptDamaged});
    settings.keptDamaged.clear();
    showNext();
}

// Shows the oldest message and removes it, so the queue holds what is still to come. With two
// messages, Start shows the first, one OK the second, and the next OK finds the queue empty and
// hides the panel.
void SaveNotice::showNext() {
    if (!panel) return;
    if (toTell_.empty()) {
        panel->setActive(false);
        return;
    }
    if (title) title->text = toTell_.front().title;
    if (detail) detail->text = toTell_.front().detail;
    // Erased only after both texts are copied, because front() refers into the queue.
    toTell_.erase(toTell_.begin());
    panel->setActive(true);
}

void SaveNotice::Dismiss() {
    showNext();
}

const hw::ExposedType& SaveNotice::Exposed() {
    static const auto table = hw::Exposure<SaveNotice>("SaveNotice")
                                  .readOnly("panel", &SaveNotice::panel)
                                  .readOnly("title", &SaveNotice::title)
                                  .readOnly("detail", &SaveNotice::detail)
                                  .operation("Dismiss", &SaveNotice::Dismiss);
    return table;
}

}  // namespace haulway

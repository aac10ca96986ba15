/*
 * Turns a click on a city into a saved new game and a scene change. LocationClick goes straight to
 * startIn() unless the wallet is in debt; then the data is reset first, after the dialog's consent
 * if one is set. The scene loads only once the save has succeeded.
 */
#include "game/menu/ChooseLocation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/save/Wallet.h"
#include "game/widgets/ConfirmDialog.h"
#include "game/widgets/ScreenNotice.h"

namespace haulway {

void ChooseLocation::LocationClick() {
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc) {
        hw::Log::Warning("ChooseLocation: no game data is loaded; the city was not chosen");
        return;
    }
    if (Wallet(dc).inDebt()) {
        // The answer can come after this click has returned, so the callback holds a handle and
        // looks the data up again.
        hw::Handle<ChooseLocation> self(this);
        auto start = [self] {
            DataContainer* data = self ? DataContainer::Of(self->engine()) : nullptr;
            if (!data) return;
            // The reset comes before startIn(), which then writes the chosen city over whatever
            // the reset left.
            data->resetAllToInitialValues();
            self->startIn(*data);
        };
        if (newCareer)
            newCareer->Ask(NewCareerQuestion, NewCareerLoses, start);
        else
            start();
        return;
    }
    startIn(*dc);
}

void ChooseLocation::startIn(DataContainer& dc) {
    dc.location = location;
    // Cleared before saving, so that the file no longer offers a drive to continue.
    dc.loadGame = false;
    SaveFailure failure;
    if (!dc.Save(&failure)) {
        // The drive would start from the old file, not in this city: the menu stays, as
        // the file has it, and says why.
        dc.loadContainer();
        if (ScreenNotice* notice = ScreenNotice::instance.get())
            notice->ShowFor(SaveFailure::NotSaved, failure.reason, ScreenNotice::FailureSeconds);
        return;
    }
    engine().loadScene("Game");
}

const hw::ExposedType& ChooseLocation::Exposed() {
    static const auto table = hw::Exposure<ChooseLocation>("ChooseLocation")
                                  .field("location", &ChooseLocation::location)
                                  .operation("LocationClick", &ChooseLocation::LocationClick);
    return table;
}

}  // namespace haulway

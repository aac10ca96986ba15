#include "game/menu/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "game/save/DataContainer.h"

namespace haulway {

void SaveNotice::Start() {
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc || dc->refusedSave.empty() || !panel) return;
    panel->setActive(true);
    if (detail) detail->text = "A NEW GAME STARTS. THE OLD FILE IS KEPT AS " + dc->refusedSave;
    // Told once: the next menu does not show it again.
    dc->refusedSave.clear();
}

void SaveNotice::Dismiss() {
    if (panel) panel->setActive(false);
}

const hw::ExposedType& SaveNotice::Exposed() {
    static const auto table = hw::Exposure<SaveNotice>("SaveNotice")
                                  .readOnly("panel", &SaveNotice::panel)
                                  .readOnly("detail", &SaveNotice::detail)
                                  .operation("Dismiss", &SaveNotice::Dismiss);
    return table;
}

}  // namespace haulway

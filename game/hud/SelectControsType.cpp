/*
 * Stores the button's mode in the data container and then, if a game master exists, has it applied
 * to the current drive.
 */
#include "game/hud/SelectControsType.h"

#include "engine/core/GameObject.h"
#include "game/drive/GameMaster.h"

namespace haulway {

void SelectControsType::ChangeControls() {
    if (DataContainer* dc = DataContainer::Of(engine())) dc->controlType = controlType;
    GameMaster* gm = GameMaster::instance.get();
    // Without a game master there is no truck to reconfigure, and the stored choice is the whole
    // effect. Storing comes first so that this return cannot lose it.
    if (!gm) return;
    gm->ApplyControlsType();
    // The wheel is drawn again from the next resume on.
    if (controlType == DataContainer::ControlTypes::WHEEL && gm->playerCar && gm->playerDriver)
        gm->playerDriver->steeringWheelPicture.clear();
}

const hw::ExposedType& SelectControsType::Exposed() {
    static const auto table = hw::Exposure<SelectControsType>("SelectControsType")
                                  .field("controlType", &SelectControsType::controlType)
                                  .operation("ChangeControls", &SelectControsType::ChangeControls);
    return table;
}

}  // namespace haulway

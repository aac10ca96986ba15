#include "game/speed/SpeedLimitSign.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/speed/SpeedLimitManager.h"
#include "game/widgets/HudLayout.h"

namespace haulway {

hw::GameObject& BuildSpeedLimitSign(hw::GameObject& hud) {
    using hw::UiBuilder;
    hw::GameObject& sign = UiBuilder::CreateElement(hud, "SpeedLimit", {0.5f, 1.f},
                                                    hud::SpeedSignAt, hud::SpeedSignSize);
    UiBuilder::CreateImage(sign, "Ring", {0.5f, 1.f}, {0.f, 0.f}, {170.f, 170.f},
                           {0.9f, 0.1f, 0.1f, 1.f}, "circle")
        .raycastTarget = false;
    UiBuilder::CreateImage(sign, "Face", {0.5f, 1.f}, {0.f, -20.f}, {130.f, 130.f},
                           {1.f, 1.f, 1.f, 1.f}, "circle")
        .raycastTarget = false;
    hw::Text& limit =
        UiBuilder::CreateLabel(sign, "Limit", {0.5f, 1.f}, {0.f, -40.f}, {130.f, 90.f}, "60", 64.f);
    limit.color = {0.f, 0.f, 0.f, 1.f};
    // The speeding bar, shown (by the driving screen's read-outs) only while speeding
    // counts towards a ticket.
    hw::Image& back = UiBuilder::CreateImage(sign, "BarBack", {0.5f, 0.f}, {0.f, 0.f},
                                             {300.f, 56.f}, {0.f, 0.f, 0.f, 0.7f});
    back.raycastTarget = false;
    hw::Image& bar = UiBuilder::CreateImage(back.gameObject(), "Bar", {0.5f, 0.5f}, {0.f, 0.f},
                                            {300.f, 56.f}, {1.f, 0.2f, 0.1f, 1.f});
    bar.fillMethod = hw::FillMethod::Horizontal;
    bar.setFillAmount(0.f);
    bar.raycastTarget = false;
    UiBuilder::CreateLabel(back.gameObject(), "Text", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 56.f},
                           "SLOW DOWN", 42.f);
    back.gameObject().setActive(false);

    sign.addComponent<hw::AudioSource>("speeding");
    sign.addComponent<SpeedLimitManager>().fillImage = &bar;
    // Hidden until the first city or tile entry puts a limit in force, so that the
    // detector starts with the spawned truck.
    sign.setActive(false);
    return sign;
}

}  // namespace haulway

/*
 * Assembles the panel from an image, a button, three labels and an InfoPanel. Once built, the
 * panel is kept current by InfoPanel alone, which rewrites the two value labels and enables the
 * button every frame.
 */
#include "game/jobs/DestinationPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/jobs/InfoPanel.h"
#include "game/jobs/MissionMaster.h"
#include "game/widgets/HudLayout.h"

namespace haulway {

void BuildDestinationPanel(hw::GameObject& hud, MissionMaster& mm) {
    using hw::UiBuilder;
    // Under the fuel and health bars, as wide as they are.
    const hw::Vec2 at{hud::Margin, hud::HealthBarAt.y - hud::BarSize.y - 14.f};
    hw::GameObject& panel =
        UiBuilder::CreateElement(hud, "DestinationPanel", {0.f, 1.f}, at, {hud::BarSize.x, 150.f});
    panel.addComponent<hw::Image>("", hw::Vec4(0.05f, 0.07f, 0.1f, 0.7f));
    hw::Handle<MissionMaster> master(&mm);
    panel.addComponent<hw::Button>().onClick.addListener([master] {
        // False asks for no new offers. InfoPanel disables the button while no job runs, so a
        // press normally leads to the running-job screen.
        if (master) master->ShowMissionScreen(false);
    });
    auto& info = panel.addComponent<InfoPanel>();
    UiBuilder::CreateLabel(panel, "Caption", {0.5f, 1.f}, {0.f, -4.f}, {400.f, 44.f}, "DESTINATION",
                           42.f)
        .color = {0.7f, 0.74f, 0.8f, 1.f};
    // InfoPanel writes through these two handles; the caption is not handed over because its text
    // stays the same.
    info.cityNameText = &UiBuilder::CreateLabel(panel, "City", {0.5f, 0.5f}, {0.f, 0.f},
                                                {400.f, 56.f}, "NO MISSION", 46.f);
    info.distText = &UiBuilder::CreateLabel(panel, "Distance", {0.5f, 0.f}, {0.f, 8.f},
                                            {400.f, 44.f}, "", 42.f);
    info.distText->color = {0.95f, 0.6f, 0.1f, 1.f};
}

}  // namespace haulway

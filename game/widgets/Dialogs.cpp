/*
 * Builds two overlays on a canvas, the passing notice and the YES / NO question, and wires each
 * widget component to the parts it drives. Both come back hidden and wait for a message or a
 * question. They differ in touch: the notice's images and labels let taps through, while the
 * question's shade spans the whole canvas.
 */
#include "game/widgets/Dialogs.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/widgets/ConfirmDialog.h"
#include "game/widgets/ScreenKit.h"
#include "game/widgets/ScreenNotice.h"

namespace haulway {
namespace {

using hw::UiBuilder;
using hw::Vec4;

const Vec4 Box{0.05f, 0.07f, 0.1f, 0.95f};
const Vec4 Warning{1.f, 0.45f, 0.35f, 1.f};

}  // namespace

ScreenNotice& BuildScreenNotice(hw::GameObject& canvas) {
    // In the middle of the screen, where the player looks after a tap.
    // Room for a reason of two lines under the message ("GAME NOT SAVED" and why).
    hw::GameObject& holder =
        UiBuilder::CreateElement(canvas, "Notices", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 260.f});
    // The component sits on the holder, which is left active; only the panel inside is switched
    // off, so hiding a message does not switch off the component that times it.
    auto& notice = holder.addComponent<ScreenNotice>();
    hw::GameObject& panel =
        UiBuilder::CreateElement(holder, "Notice", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 260.f});
    panel.setTag("Screen");
    panel.addComponent<hw::Image>("", screens::Accent).raycastTarget = false;
    // Centred and 16 units smaller each way than the panel, so an 8-unit rim of the accent colour
    // shows as a border.
    UiBuilder::CreateImage(panel, "Inside", {0.5f, 0.5f}, {0.f, 0.f}, {884.f, 244.f}, Box)
        .raycastTarget = false;
    notice.message = &UiBuilder::CreateLabel(panel, "Message", {0.5f, 1.f}, {0.f, -22.f},
                                             {860.f, 90.f}, "", 64.f);
    notice.detail = &UiBuilder::CreateLabel(panel, "Detail", {0.5f, 0.f}, {0.f, 20.f},
                                            {860.f, 120.f}, "", 48.f);
    notice.detail->color = screens::Accent;
    // The labels give up their raycasts as the images do, or the text would catch a tap meant for
    // a button under it.
    notice.message->raycastTarget = notice.detail->raycastTarget = false;
    notice.panel = &panel;
    panel.setActive(false);
    return notice;
}

ConfirmDialog& BuildConfirmDialog(hw::GameObject& canvas) {
    hw::GameObject& shade = UiBuilder::CreateStretched(canvas, "ConfirmDialog");
    shade.setTag("Screen");
    shade.addComponent<hw::Image>("", Vec4(0.f, 0.f, 0.f, 0.6f));
    auto& dialog = shade.addComponent<ConfirmDialog>();
    hw::GameObject& box =
        UiBuilder::CreateElement(shade, "Box", {0.5f, 0.5f}, {0.f, 0.f}, {1200.f, 620.f});
    box.addComponent<hw::Image>("", Box);
    dialog.question = &UiBuilder::CreateLabel(box, "Question", {0.5f, 1.f}, {0.f, -40.f},
                                              {1120.f, 100.f}, "", 72.f);
    dialog.detail = &UiBuilder::CreateLabel(box, "Detail", {0.5f, 1.f}, {0.f, -160.f},
                                            {1080.f, 240.f}, "", 44.f);
    dialog.detail->color = Warning;
    // The click handlers hold a handle, not a reference, and test it first, so a click does
    // nothing once the dialog is gone.
    hw::Handle<ConfirmDialog> h(&dialog);
    // At 460 wide and 280 either side of the centre, the buttons span -510 to -50 and 50 to 510,
    // which leaves 100 units between opposite answers.
    screens::Button(
        box, "Yes", {0.5f, 0.f}, {-280.f, 50.f}, {460.f, 130.f}, "YES",
        [h] {
            if (h) h->Yes();
        },
        screens::Accent);
    screens::Button(box, "No", {0.5f, 0.f}, {280.f, 50.f}, {460.f, 130.f}, "NO", [h] {
        if (h) h->No();
    });
    shade.setActive(false);
    return dialog;
}

}  // namespace haulway

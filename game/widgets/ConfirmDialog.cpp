/*
 * Puts a YES / NO question to the player: Ask fills the texts, keeps one callback per answer and
 * shows the panel; the answer hides it and runs the matching callback. A question is answered at
 * most once, since both callbacks are dropped before either runs.
 */
#include "game/widgets/ConfirmDialog.h"

#include "engine/core/GameObject.h"

namespace haulway {

void ConfirmDialog::Ask(const std::string& title, const std::string& lost,
                        std::function<void()> onYes, std::function<void()> onNo) {
    if (question) question->text = title;
    if (detail) detail->text = lost;
    onYes_ = std::move(onYes);
    onNo_ = std::move(onNo);
    gameObject().transform().setAsLastSibling();
    gameObject().setActive(true);
}

void ConfirmDialog::Yes() {
    // Taken first: the step may end the scene, and this dialog with it.
    auto step = std::move(onYes_);
    onYes_ = onNo_ = nullptr;
    gameObject().setActive(false);
    // Runs last, so a step that calls Ask again finds the dialog closed and its new callbacks are
    // not wiped.
    if (step) step();
}

void ConfirmDialog::No() {
    // Empty when Ask was given no onNo; NO then only closes the dialog.
    auto step = std::move(onNo_);
    onYes_ = onNo_ = nullptr;
    gameObject().setActive(false);
    if (step) step();
}

const hw::ExposedType& ConfirmDialog::Exposed() {
    static const auto table = hw::Exposure<ConfirmDialog>("ConfirmDialog")
                                  .field("question", &ConfirmDialog::question)
                                  .field("detail", &ConfirmDialog::detail)
                                  .operation("Yes", &ConfirmDialog::Yes)
                                  .operation("No", &ConfirmDialog::No);
    return table;
}

}  // namespace haulway

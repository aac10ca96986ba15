/*
 * Keeps a sign on the engine's list of live SignTexts from enable to disable, and names what is
 * exposed of it.
 */
#include "engine/scene/SignText.h"

namespace hw {

void SignText::OnEnable() {
    LiveList<SignText>::Of(engine()).add(*this, live_);
}

void SignText::OnDisable() {
    if (auto* list = engine().system<LiveList<SignText>>()) list->remove(live_);
}

const ExposedType& SignText::Exposed() {
    // The text is given a getter alone, so it changes through setText.
    static const auto type = Exposure<SignText>("SignText")
                                 .property("text", [](const SignText& s) { return s.text(); })
                                 .field("letterHeight", &SignText::letterHeight)
                                 .field("glow", &SignText::glow);
    return type;
}

}  // namespace hw

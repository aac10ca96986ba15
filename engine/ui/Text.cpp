/*
 * Sets up labels that pointers pass through, exposes their settings, and turns the alignment into
 * fractions for placing the text.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiValues.h"

namespace hw {

Text::Text() {
    raycastTarget = false;
}

Text::Text(std::string t, float size) : text(std::move(t)), fontSize(size) {
    raycastTarget = false;
}

const ExposedType& Text::Exposed() {
    static const auto table =
        Exposure<Text>("Text")
            .field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .property(
                "color", [](const Text& t) { return ui::ToList(t.color); },
                [](Text& t, const std::vector<float>& v) { t.color = ui::ToColor(v); })
            .property(
                "raycastTarget", [](const Text& t) { return t.raycastTarget; },
                [](Text& t, bool v) { t.raycastTarget = v; });
    return table;
}

Vec2 Text::alignmentFractions() const {
    int a = static_cast<int>(alignment);
    if (a < 0 || a > 8) a = 4;  // a value set from outside that names no alignment
    // Relies on the enum's order, three columns in each of three rows: LowerCenter is 7, so 7 % 3
    // = 1 gives 0.5 across and 7 / 3 = 2 gives 1 down.
    return Vec2(static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f);
}

}  // namespace hw

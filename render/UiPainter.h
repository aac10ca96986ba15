#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

struct ImDrawList;

namespace hw {
class DebugOverlay;
class Graphic;
class Image;
class Text;
}  // namespace hw

namespace hw::render {

class FontAtlas;

// Turns the engine's UI graphics into Dear ImGui draw-list shapes, in screen
// pixels: images as flat, rounded or drawn pictures (there are no art files),
// filled in part along their fan, turned about their pivot; texts wrapped to
// their rectangle and aligned in it.
class UiPainter {
  public:
    // How a named picture is drawn.
    enum class Look { Flat, Button, Panel, Circle, Wheel, Pedal, ArrowLeft, ArrowRight };
    static Look LookOf(std::string_view picture, bool onButton);

    explicit UiPainter(const FontAtlas& fonts) : fonts_(fonts) {}

    // Where a text's letters land, in screen pixels: the size drawn (a word wider than
    // its box is drawn smaller, down to half), the lines it is wrapped into, and the
    // box the lines fill, before any turn.
    struct TextLayout {
        float size = 0.f;
        std::vector<std::pair<const char*, const char*>> lines;
        std::vector<float> widths;  // of each line
        UiRect ink;
    };
    TextLayout layout(const Text& text) const;

    void paint(ImDrawList& list, const Graphic& graphic) const;
    void paint(ImDrawList& list, const DebugOverlay& overlay) const;

  private:
    void image(ImDrawList& list, const Image& image) const;
    void text(ImDrawList& list, const Text& text) const;
    static void picture(ImDrawList& list, Look look, const UiRect& r, const Vec4& colour);

    const FontAtlas& fonts_;
};

}  // namespace hw::render

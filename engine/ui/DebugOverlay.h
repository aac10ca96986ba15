#pragma once

#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace hw {

class Engine;

// Immediate-mode drawing for developer views (a frame-rate meter, the traffic
// test view): game code adds text and rectangles during a frame, the renderer
// draws them over the user interface once, and the next frame starts empty.
// Positions and sizes are screen pixels, origin top-left, y down. Headless
// runs collect the same commands and nobody draws them.
class DebugOverlay : public EngineSystem {
  public:
    struct TextCommand {
        Vec2 position{0.f};  // top-left of the first line
        std::string text;
        Vec4 colour{1.f};
        float size = 18.f;  // line height in pixels
    };
    struct RectCommand {
        Vec2 min{0.f};
        Vec2 size{0.f};
        Vec4 colour{1.f};
        float outline = 0.f;  // 0 fills the rectangle; otherwise the border's width
    };
    // One command in the order it was given, so later ones draw on top.
    struct Command {
        enum class Kind { Text, Rect } kind = Kind::Rect;
        TextCommand text;
        RectCommand rect;
    };

    // The engine's overlay, created on first use.
    static DebugOverlay& Of(Engine& engine);

    void text(const Vec2& position, std::string text, const Vec4& colour = Vec4(1.f),
              float size = 18.f);
    void rect(const Vec2& min, const Vec2& size, const Vec4& colour, float outline = 0.f);

    const std::vector<Command>& commands() const { return commands_; }
    void clear() { commands_.clear(); }
    void beginFrame() override { clear(); }

  private:
    void reject(const std::string& what);

    std::vector<Command> commands_;
    bool warned_ = false;
};

}  // namespace hw

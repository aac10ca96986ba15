#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace hw {

// Words on a sign's board, drawn by the renderer as the board's face in the game's font:
// a face of `size` metres in the object's x-y plane centred on it, facing -z (it reads
// left to right along +x to a viewer looking along +z), the lines of `text` (parted by
// '\n') centred on it with capitals `letterHeight` high, in `ink` on `paint`, glowing by
// `glow` as a lit sign does. Headless nothing is drawn; the text is there for the game.
class SignText : public Component {
  public:
    SignText() = default;
    SignText(std::string text, const Vec2& size, float letterHeight, const Vec3& ink,
             const Vec3& paint)
        : size(size), letterHeight(letterHeight), ink(ink), paint(paint), text_(std::move(text)) {}

    Vec2 size{2.f, 1.f};
    float letterHeight = 0.5f;
    Vec3 ink{1.f};
    Vec3 paint{0.1f};
    float glow = 0.6f;

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    static const ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string text_;
    LiveList<SignText>::Slot live_;
};

}  // namespace hw

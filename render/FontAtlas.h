#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace hw::render {

// The user interface's fonts: DejaVu Sans, regular and bold, baked by Dear
// ImGui at a few pixel sizes into one texture. Text is drawn from the nearest
// baked size at or above the wanted size and scaled down, so it stays sharp.
// Without the font files it falls back to ImGui's built-in font (with a log line).
class FontAtlas {
  public:
    enum class Style { Regular, Bold };
    static constexpr std::array<float, 3> BakedSizes{20.f, 40.f, 80.f};

    // Where the baked glyphs go: to a GL texture for drawing, or nowhere when the
    // atlas only measures text (a test without a window).
    enum class Upload { Texture, None };

    explicit FontAtlas(Upload upload = Upload::Texture);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    ImFontAtlas& atlas() { return *atlas_; }
    ImFont* font(Style style, float pixelSize) const;
    // The GL texture of the atlas (0 when it could not be uploaded).
    unsigned texture() const { return texture_; }
    // Bytes the texture holds: one a texel, the glyphs' coverage.
    size_t bytes() const { return bytes_; }

  private:
    std::unique_ptr<ImFontAtlas> atlas_;
    std::vector<std::vector<unsigned char>> files_;  // TTF data, while the atlas is baked
    std::array<std::array<ImFont*, BakedSizes.size()>, 2> fonts_{};
    unsigned texture_ = 0;
    size_t bytes_ = 0;
};

}  // namespace hw::render

#include "render/FontAtlas.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace hw::render {
namespace {

// The order matters: index 0 is regular and 1 is bold, as font() expects.
constexpr const char* FontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// A file that cannot be opened gives an empty vector, which the size check in the constructor
// turns into the fallback font.
std::vector<unsigned char> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

FontAtlas::FontAtlas(Upload upload) : atlas_(std::make_unique<ImFontAtlas>()) {
    // Latin-1 covers the game's labels (prices, city names with accents).
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2022, 0x2022, 0};
    for (int style = 0; style < 2; ++style) {
        files_.push_back(readFile(FontFiles[style]));
        auto& data = files_.back();
        for (size_t i = 0; i < BakedSizes.size(); ++i) {
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false;  // files_ keeps the bytes while baking
            // Small glyphs are sharper oversampled; large ones need it no more than their
            // texels (the largest size is most of the atlas).
            config.OversampleH = BakedSizes[i] < 30.f ? 2 : 1;
            config.OversampleV = 1;
            ImFont* f = nullptr;
            if (data.size() > 1024)
                f = atlas_->AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()),
                                                 BakedSizes[i], &config, ranges);
            if (!f) {
                if (i == 0)
                    Log::Warning(std::string("Font ") + FontFiles[style] +
                                 " cannot be read; using the built-in font");
                ImFontConfig fallback;
                fallback.SizePixels = BakedSizes[i];
                f = atlas_->AddFontDefault(&fallback);
            }
            fonts_[style][i] = f;
        }
    }
    // Coverage alone, a byte a texel: the colour comes from the vertices. As tall as the
    // glyphs need, not rounded up to a power of two (nearly half the texture was empty).
    atlas_->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas_->GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!pixels || width <= 0 || height <= 0) {
        Log::Error("The font atlas cannot be built; text will not be drawn");
        return;
    }
    if (upload == Upload::None) return;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    bytes_ = static_cast<size_t>(width) * static_cast<size_t>(height);
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas_->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)));
    // The pixels are on the GPU now and the glyphs baked: only the glyph tables stay, not
    // the font files nor the atlas's copies of them.
    atlas_->ClearTexData();
    atlas_->ClearInputData();
    files_.clear();
    files_.shrink_to_fit();
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// A wanted size of 32 gets the 40 font; 100 is beyond the largest, so it gets 80.
ImFont* FontAtlas::font(Style style, float pixelSize) const {
    const auto& sizes = fonts_[style == Style::Bold ? 1 : 0];
    for (size_t i = 0; i < BakedSizes.size(); ++i)
        if (BakedSizes[i] >= pixelSize) return sizes[i];
    return sizes.back();
}

}  // namespace hw::render

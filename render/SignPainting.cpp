/*
 * Paints a sign's lines of text into an RGBA image in memory, using stb_truetype for the glyphs.
 * The font's bytes are read separately and handed in, so one read can serve many signs. The
 * image's size follows from the board's size and letter height; glyph coverage is then gathered in
 * a float buffer with rows from the top, and a last pass blends paint into ink by it and turns the
 * rows over. A font that cannot be used gives a painting without pixels, which callers must check
 * for.
 */
#include "render/SignPainting.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace hw::render {
namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Halving leaves room for colours up to 2: 1.0 is stored as 128, 2.0 as 255, and anything brighter
// is clamped.
uint8_t Half(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(0.5f * v, 0.f, 1.f) * 255.f));
}

// Never returns an empty list: the caller takes size() - 1 on an unsigned count, which would wrap
// round at zero.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    if (out.empty()) out.emplace_back();
    return out;
}

}  // namespace

std::vector<unsigned char> SignPainting::ReadFont() {
    std::ifstream in(FontFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

SignPainting SignPainting::Of(const SignText& sign, const std::vector<unsigned char>& font) {
    SignPainting p;
    stbtt_fontinfo info;
    if (font.size() < 1024 || !stbtt_InitFont(&info, font.data(), 0)) return p;
    // Texels by the board's size at the letters' resolution, held to the largest side.
    float perMetre = PixelsPerLetter / std::max(sign.letterHeight, 0.01f);
    const float longest = std::max(sign.size.x, sign.size.y) * perMetre;
    // The scale shrinks, not the board, so the proportions hold. Letters of 0.2 m give 200 texels
    // a metre; a 10 m board would need 2000, so the scale falls to 102.4 and the letters to about
    // 20 texels.
    if (longest > static_cast<float>(Largest)) perMetre *= static_cast<float>(Largest) / longest;
    p.width = std::max(4, static_cast<int>(std::lround(sign.size.x * perMetre)));
    p.height = std::max(4, static_cast<int>(std::lround(sign.size.y * perMetre)));
    // The paint, then the glyphs' coverage laid over it in the ink (rows from the top
    // here, turned over at the end).
    std::vector<float> cover(static_cast<size_t>(p.width * p.height), 0.f);
    int capY0 = 0, capY1 = 0, capX0 = 0, capX1 = 0;
    // The height of an H in font units sets the scale, so letterHeight measures a capital and not
    // the font's whole line. The floor of 1 below avoids dividing by zero.
    stbtt_GetCodepointBox(&info, 'H', &capX0, &capY0, &capX1, &capY1);
    const float letter = sign.letterHeight * perMetre;
    const float scale = letter / static_cast<float>(std::max(capY1, 1));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float lineStep = 1.6f * letter;
    const auto lines = Lines(sign.text());
    // The middle of the first line. With 40 texel letters the step is 64, so three lines on a 200
    // texel board have their middles at 36, 100 and 164.
    const float top = 0.5f * static_cast<float>(p.height) - 0.5f * lineStep * (lines.size() - 1);
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::string& line = lines[l];
        // This pass only measures. It must add the same advances and kerning as the drawing pass
        // below, or the line would sit off centre.
        float width = 0.f;
        for (size_t i = 0; i < line.size(); ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<unsigned char>(line[i]), &advance,
                                       &bearing);
            width += advance * scale;
            if (i + 1 < line.size())
                width += scale *
                         stbtt_GetCodepointKernAdvance(&info, static_cast<unsigned char>(line[i]),
                                                       static_cast<unsigned char>(line[i + 1]));
        }
        // The line's capitals centred on its middle.
        const float baseline = top + lineStep * static_cast<float>(l) + 0.5f * letter;
        float x = 0.5f * (static_cast<float>(p.width) - width);
        for (size_t i = 0; i < line.size(); ++i) {
            const int c = static_cast<unsigned char>(line[i]);
            int w = 0, h = 0, ox = 0, oy = 0;
            // The fraction of x goes into the rasterised glyph and its whole part into gx, so
            // spacing is not rounded letter by letter. A space yields no bitmap and zero w and h,
            // which skips the loops.
            unsigned char* glyph = stbtt_GetCodepointBitmapSubpixel(
                &info, scale, scale, x - std::floor(x), 0.f, c, &w, &h, &ox, &oy);
            const int gx = static_cast<int>(std::floor(x)) + ox;
            const int gy = static_cast<int>(std::lround(baseline)) + oy;
            for (int yy = 0; yy < h; ++yy)
                for (int xx = 0; xx < w; ++xx) {
                    const int px = gx + xx, py = gy + yy;
                    // Text wider or taller than the board is cropped at its edges.
                    if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
                    float& to = cover[static_cast<size_t>(py * p.width + px)];
                    // The larger coverage wins, so where kerned glyphs' boxes overlap, the empty
                    // corner of one does not erase the other, and the sum cannot pass 1.
                    to = std::max(to, glyph[yy * w + xx] / 255.f);
                }
            stbtt_FreeBitmap(glyph, nullptr);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
            x += advance * scale;
            if (i + 1 < line.size())
                x += scale * stbtt_GetCodepointKernAdvance(&info, c,
                                                           static_cast<unsigned char>(line[i + 1]));
        }
    }
    p.pixels.resize(static_cast<size_t>(p.width * p.height * 4));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float a = cover[static_cast<size_t>((p.height - 1 - y) * p.width + x)];
            const Vec3 c = glm::mix(sign.paint, sign.ink, a);
            uint8_t* px = &p.pixels[static_cast<size_t>((y * p.width + x) * 4)];
            px[0] = Half(c.x);
            px[1] = Half(c.y);
            px[2] = Half(c.z);
            px[3] = 0;
        }
    return p;
}

}  // namespace hw::render

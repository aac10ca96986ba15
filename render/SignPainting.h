#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/SignText.h"

namespace hw::render {

// A sign's face painted on the CPU, with the game's bold font, as the renderer's textures
// are (RGBA, rows from the bottom, colours at half their value, see SurfaceArt): its
// paint, and its lines of text centred on it in its ink.
struct SignPainting {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    static constexpr float PixelsPerLetter = 40.f;  // texels a capital is high
    static constexpr int Largest = 1024;            // texels on the longer side, at most

    // An empty painting when the font cannot be read.
    static SignPainting Of(const SignText& sign, const std::vector<unsigned char>& font);
    // The bold font's file, empty when it is not there.
    static std::vector<unsigned char> ReadFont();
};

}  // namespace hw::render

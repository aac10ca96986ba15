#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hw::render {

// RGBA8 pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Writes a PNG; false (with a log line) when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);
// Reads the colour buffer being drawn (the back buffer before the swap), top row first.
Image ReadFramebuffer(int width, int height);

}  // namespace hw::render

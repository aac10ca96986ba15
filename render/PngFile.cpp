/*
 * Reads the framebuffer into an image and writes images as PNG files. An empty size gives an empty
 * image, which WritePng then refuses with a log line.
 */
#include "render/PngFile.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace hw::render {

bool WritePng(const std::string& path, const Image& image) {
    // stb reads height times stride bytes without knowing the buffer's length, so the size must
    // match exactly.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Screenshot " + path + ": no picture to write");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        Log::Error("Screenshot " + path + ": cannot write the file");
        return false;
    }
    return true;
}

Image ReadFramebuffer(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL counts rows from the bottom; files count from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps row y with its mirror: for height 5, rows 0 and 4, then 1 and 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row,
                         img.rgba.begin() + (height - 1 - y) * row);
    // The window is opaque whatever the alpha channel holds.
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
    return img;
}

}  // namespace hw::render

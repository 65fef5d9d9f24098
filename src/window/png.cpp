/*
 * Writes four bytes per pixel to a PNG, rows packed without gaps, and refuses an empty size
 * beforehand.
 */
#include "window/png.h"

#include <stb_image_write.h>

namespace hunt::window {

bool writePng(const std::string& path, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return false;
    return stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                          pixels.width * 4) != 0;
}

}  // namespace hunt::window

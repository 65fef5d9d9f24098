#include "window/png.h"

#include <stb_image_write.h>

#include "platform/engine/file_io.h"

namespace hunt::window {

bool writePng(const std::string& path, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return false;
    // Encoded in memory and written as every file of the game is, so that a picture is never half there.
    std::string bytes;
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data),
                                                static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, pixels.width, pixels.height, 4, pixels.rgba.data(),
                               pixels.width * 4) == 0)
        return false;
    return !writeFileAtomically(path, bytes);
}

}  // namespace hunt::window

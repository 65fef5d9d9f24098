#pragma once
// Screenshots: the window's pixels written as a PNG file (stb_image_write).

#include <string>

#include "window/window.h"

namespace hunt::window {

// False when the file cannot be written.
bool writePng(const std::string& path, const Pixels& pixels);

}  // namespace hunt::window

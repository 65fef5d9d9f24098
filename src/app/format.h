#pragma once
// Numbers and points as the script listings print them.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace hunt::app {

// `decimals` places; a value that rounds to zero reads 0, not -0, so that a listing does not hang on the
// sign of a rounding error (the web build's arithmetic and the native one's differ there).
inline std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    if (buf[0] == '-' && std::string_view(buf + 1).find_first_not_of("0.") == std::string_view::npos)
        return buf + 1;
    return buf;
}

// "(x, y, z)" in metres, to the centimetre.
inline std::string point(const Vec3& p) {
    return "(" + fixed(p.x, 2) + ", " + fixed(p.y, 2) + ", " + fixed(p.z, 2) + ")";
}

}  // namespace hunt::app

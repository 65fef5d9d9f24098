#pragma once
// Numbers and points as the script listings print them.

#include <cstdio>
#include <string>

#include "platform/engine/math.h"

namespace hunt::app {

inline std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// "(x, y, z)" in metres, to the centimetre.
inline std::string point(const Vec3& p) {
    return "(" + fixed(p.x, 2) + ", " + fixed(p.y, 2) + ", " + fixed(p.z, 2) + ")";
}

}  // namespace hunt::app

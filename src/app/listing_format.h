#pragma once
// How the script listings write numbers: fixed decimals for places and angles, the shortest form for
// settings and sizes.

#include <cstdio>
#include <string>
#include <string_view>

namespace hunt::app {

// `decimals` places; a value that rounds to zero reads 0, not -0.
inline std::string fixed(double v, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    if (buf[0] == '-' && std::string_view(buf + 1).find_first_not_of("0.") == std::string_view::npos)
        return buf + 1;
    return buf;
}

// The shortest form printf gives: 0.5, 1420, 0.005.
inline std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace hunt::app

#pragma once
// Numbers and points as the script listings print them.

#include <string>

#include "app/listing_format.h"
#include "platform/engine/math.h"

namespace hunt::app {

// "(x, y, z)" in metres, to the centimetre.
inline std::string point(const Vec3& p) {
    return "(" + fixed(p.x, 2) + ", " + fixed(p.y, 2) + ", " + fixed(p.z, 2) + ")";
}

}  // namespace hunt::app

#pragma once
// The touch-controls input package stand-in: named axes that the on-screen controls feed and the game reads,
// and the controls themselves (platform/touch/touch_controls.h).
//
// The axes are process-wide, as the package's are. Scripts and tests may set an axis themselves (headless the
// only fingers are a script's `touch` lines): it keeps its value until it is set again or the axes are
// cleared. An axis nobody set reads 0.

#include <string_view>

#include "platform/touch/touch_controls.h"  // the on-screen controls that feed the kit and the axes

namespace hunt {

class TouchAxes {
  public:
    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    // Every axis back to 0 (a new session, a test's clean slate).
    static void ResetAll();
};

}  // namespace hunt

#pragma once
// The first-person kit's aim and view-bob tuning, on the player: how strongly the head bobs and rolls, and
// the weapon's positional offsets that the camera controller feeds (the landing dip's `jumpAmt`) or clears.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hunt {

class AimZoom : public Component {
  public:
    Vec2 camPositionBobAmt{1.f, 1.f};    // scales the view animator's head position bob (x sideways, y up)
    Vec3 camAngleBobAmt{1.f, 1.f, 1.f};  // scales its head angle bob (per axis)
    float sprintStrafeRoll = 2.f;        // roll per unit of strafe input while sprinting
    float walkStrafeRoll = 1.f;          // roll per unit of strafe input while walking
    float btLookRoll = 0.01f;            // roll per unit of sideways sway in slowed time
    float side = 0.f;                    // sideways weapon sway
    float raise = 0.f;                   // upward weapon sway
    float jumpAmt = 0.f;                 // weapon lowering after a landing (negative lowers)
};

}  // namespace hunt

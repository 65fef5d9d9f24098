#pragma once
// The first-person kit's aim and view-bob tuning, on the player: how strongly the head bobs and rolls, the
// weapon's positional offsets that the camera controller feeds (the landing dip's `jumpAmt`) or clears, and
// aiming down sights.
//
// The InputMap's aim control sets `PlayerVitals.zoomed` when it is pressed or let go (and only then, so
// whoever sets the flag otherwise keeps it). While zoomed, once the weapon in hand is ready, the sights come
// up over `aimSeconds`: `aimAmount` rises to 1, the view's field of view narrows to the weapon's `zoomFov`
// and the weapon camera's to `weaponCameraAimFov`, and the weapon's shots leave in its narrower aimed cone.
// Un-zoomed, all of it goes back the same way.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace hunt {

class Camera;
class InputMap;
class PlayerVitals;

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

    float aimSeconds = 0.25f;         // seconds to bring the sights up, or down
    float weaponCameraAimFov = 45.f;  // degrees, the weapon camera aimed
    float aimAmount = 0.f;            // 0 from the hip .. 1 fully aimed
    Ref<Camera> viewCamera;           // the main camera; found at start when empty
    Ref<Camera> weaponCamera;         // under the weapon object; found at start when empty

  protected:
    void start() override;
    void update() override;

  private:
    Ref<InputMap> input_;
    Ref<PlayerVitals> vitals_;
    bool zoomHeld_ = false;
    float viewFov_ = 60.f;  // the fields of view from the hip, as the scene set them
    float weaponFov_ = 60.f;
};

}  // namespace hunt

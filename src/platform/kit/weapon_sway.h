#pragma once
// The first-person kit's weapon sway, on the weapon object: the held weapon's lag behind the view and the
// body. Turning the view drags it the other way, strafing and falling or jumping shift it, and it settles
// back when they stop; aiming down sights steadies it to `aimedSwayFactor` and brings it to the middle of
// the view. The landing dip (`AimZoom.jumpAmt`) lowers it. The camera controller switches the sway off in
// third person and clears its offsets when it comes back. The rest pose is where the scene put the object.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace hunt {

class AimZoom;
class LookController;
class PlayerMotor;

class WeaponSway : public Component {
  public:
    float localSide = 0.f;   // sideways lag, metres
    float localRaise = 0.f;  // upward lag, metres

    float lookSway = 0.004f;                 // metres of lag per degree the view turns in a frame
    float moveSway = 0.006f;                 // metres of lag per metre per second of the body's speed
    float maxSway = 0.05f;                   // metres, either way
    float swayFollow = 10.f;                 // per second: how quickly the lag follows
    float aimedSwayFactor = 0.2f;            // the lag aimed down sights, as a share of the hip's
    Vec3 aimedPosition{0.f, -0.08f, 0.35f};  // metres, the weapon object's local position fully aimed

  protected:
    void start() override;
    void update() override;

  private:
    Ref<LookController> look_;
    Ref<PlayerMotor> motor_;
    Ref<AimZoom> aim_;
    Vec3 rest_{0.f};
    float lastPitch_ = 0.f;
};

}  // namespace hunt

#pragma once
// The first-person kit's view animator, on the look pivot: the head bob that walking plays, as a position
// offset (`camPosAnim`, x sideways, y up) and an angle offset (`camAngleAnim`, x yaw, y pitch, z roll).
//
// The stand-in plays one bob cycle per `bobSeconds` while the player's motor moves and eases both offsets
// back to 0 when it stops. On the camera object, the same role stands for the camera's angle animation:
// `normalizedTime` is how far the current clip has played (1 at its end).

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace hunt {

class PlayerMotor;

class ViewAnimator : public Component {
  public:
    Vec2 camPosAnim{0.f};
    Vec3 camAngleAnim{0.f};
    float normalizedTime = 0.f;
    float bobSeconds = 0.6f;    // one step cycle
    float bobHeight = 0.04f;    // metres at the top of a step
    float bobSide = 0.02f;      // metres sideways
    float bobAngleDeg = 0.05f;  // degrees per frame step of the angle sway
    Ref<PlayerMotor> motor;     // whose walking plays the bob; none plays nothing

  protected:
    void update() override;

  private:
    float phase_ = 0.f;  // radians
};

}  // namespace hunt

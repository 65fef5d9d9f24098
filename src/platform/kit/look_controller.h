#pragma once
// The first-person kit's look controller, on the look pivot (the main camera's parent): how fast the view
// turns for a swipe, and the look angles themselves.
//
// In first person it turns the pivot to (pitch -(rotationY + recoilY), yaw rotationX) and the player's body
// to the yaw; in third person the camera controller drives the pivot, and the body follows the yaw only
// while the camera is not orbiting on its own. Disabled, it leaves both alone.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace hunt {

class GameObject;

class LookController : public Component {
  public:
    float sensitivity = 14.f;     // the player's chosen look speed
    float sensitivityAmt = 14.f;  // the speed the look code applies
    float rotationX = 0.f;        // yaw, degrees
    float rotationY = 0.f;        // pitch, degrees, positive up
    float recoilX = 0.f;          // degrees added by recoil
    float recoilY = 0.f;
    float horizontalDelta = 0.f;  // this frame's yaw change, degrees
    float playerMovedTime = 0.f;  // game time of the last change of view mode
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;  // the third-person camera orbits alone; the body keeps its facing
    Quat xQuaternion{1.f, 0.f, 0.f, 0.f};
    Quat yQuaternion{1.f, 0.f, 0.f, 0.f};
    Quat originalRotation{1.f, 0.f, 0.f, 0.f};
    Ref<GameObject> playerBody;  // turned to the look yaw; optional

    // Turns the view by a swipe of (dx, dy) screen units, scaled by the sensitivity.
    void Look(float dx, float dy);

  protected:
    void update() override;

  private:
    float lastYaw_ = 0.f;
};

}  // namespace hunt

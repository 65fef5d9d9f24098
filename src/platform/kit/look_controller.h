#pragma once
// The first-person kit's look controller, on the look pivot (the main camera's parent): how fast the view
// turns for a swipe, and the look angles themselves.
//
// In first person it turns the pivot to (pitch -(rotationY + recoilY), yaw rotationX) and the player's body
// to the yaw; in third person the camera controller drives the pivot, and the body follows the yaw only
// while the camera is not orbiting on its own. Disabled, it leaves both alone.
//
// The yaw is the controller's own, but whatever places the body (the level start at its start point, a
// restart, a teleport that turns the player) decides where the view faces: when the body's facing has been
// changed by anything else since the controller last turned it, the controller takes that facing as its yaw
// instead of turning the body back.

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
    void start() override;
    void update() override;

  private:
    // Takes the body's facing as the view's yaw when something else turned the body.
    void followPlacement();

    float lastYaw_ = 0.f;
    Quat bodyRotation_{1.f, 0.f, 0.f, 0.f};  // the body's rotation as this controller last left it
    bool bodyRotationKnown_ = false;
};

}  // namespace hunt

#pragma once
// The first-person kit's player motor: the player's movement, stance, lean and capsule.
//
// The stand-in walks the player object on the ground plane from the InputMap's move axes, along the player's
// own facing (the LookController turns the body), at `walkSpeed` or `sprintSpeed`. Stance, lean, swimming
// and falling are states that scene content, scripts and tests set; the motor keeps them as given.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace hunt {

class InputMap;
class Collider;

class PlayerMotor : public Component {
  public:
    float walkSpeed = 4.f;      // metres per second
    float sprintSpeed = 7.f;    // metres per second
    float capsuleHeight = 2.f;  // metres, standing
    float capsuleRadius = 0.4f;
    float midPos = 1.6f;          // eye height above the player object's origin (its feet), metres
    float camDampSpeed = 0.1f;    // smoothing time of the eye height, seconds
    float leanPos = 0.f;          // sideways head offset of the lean, metres (negative left)
    float leanAmt = 0.f;          // lean, -1 left .. 1 right
    float inputX = 0.f;           // this frame's strafe input
    float fallingDistance = 0.f;  // metres fallen since leaving the ground
    bool crouched = false;
    bool prone = false;
    bool swimming = false;
    bool jumping = false;
    bool sprintActive = false;
    bool moving = false;         // moved this frame
    Ref<Collider> capsule;       // the player's body collider, seen by NPCs
    Ref<GameObject> leanObj;     // stands for the head while leaning
    Ref<Collider> leanCollider;  // on the lean object
    float dropTime = -10.f;      // game time the player last dropped a carried object
    Ref<GameObject> mainObj;     // the player's root object; empty when the player stands at the scene root

    Vec3 velocity() const { return velocity_; }

  protected:
    void start() override;
    void update() override;

  private:
    Ref<InputMap> input_;
    Vec3 velocity_{0.f};
};

}  // namespace hunt

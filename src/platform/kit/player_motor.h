#pragma once
// The first-person kit's player motor: the player's body, its movement, stance, sprint, lean and capsule.
//
// The body is an upright capsule on Bullet (the `capsule` collider on the player object, whose feet are the
// object's origin), moved as a character, not as a rigid body: each frame it is pushed out of anything that
// moved into it, then it walks (sliding along whatever it meets, stepping onto a ledge no higher than
// `stepHeight`, and settling onto the ground) or flies under the physics world's gravity, sliding along what
// it strikes until it lands on ground no steeper than `maxSlopeDeg`. It walks along the player's own facing
// (the LookController turns the object) at the speed of its stance, or sprints while stamina lasts.
//
// The InputMap on the same object drives it: move axes, jump, the crouch and prone toggles, sprint and lean.
// Standing up needs headroom; a lean stops short of a wall beside the head. The motor writes the states the
// camera and the NPCs read (`crouched`, `prone`, `sprintActive`, `leanAmt`, `leanPos`, `midPos`,
// `fallingDistance`, `jumping`, `moving`, `inputX`, `capsuleHeight`) and keeps the capsule collider and the
// lean object in step with them. Without an InputMap nothing drives the body: it stands where it was put
// and those states stay as set. Without a capsule collider there is nothing to collide with, and the motor
// walks its object along its own plane. A frozen clock moves nothing.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/ref.h"

namespace hunt {

class InputMap;
class Collider;
class PlayerVitals;

class PlayerMotor : public Component {
  public:
    // Speeds, metres per second, and how quickly they are reached.
    float walkSpeed = 4.f;
    float sprintSpeed = 7.f;
    float crouchSpeed = 2.f;
    float proneSpeed = 0.8f;
    float acceleration = 40.f;    // metres per second squared, on the ground (the same to stop)
    float airAcceleration = 4.f;  // metres per second squared of steering in the air
    float jumpSpeed = 5.f;        // metres per second upward at take-off: about 1.27 m high

    // The body, metres: capsule heights end to end and eye heights above the feet, by stance.
    float capsuleRadius = 0.4f;
    float standingHeight = 2.f;
    float crouchingHeight = 1.3f;
    float proneHeight = 0.8f;
    float standingEyeHeight = 1.6f;
    float crouchingEyeHeight = 1.f;
    float proneEyeHeight = 0.45f;
    float stepHeight = 0.35f;  // a ledge this high is stepped onto without a jump
    float maxSlopeDeg = 45.f;  // steeper ground is a wall
    float skinWidth = 0.02f;   // kept between the capsule and what it touches
    // What the ground under the feet leaves of every speed, 0 to 1: the level sets it (shallow water slows
    // a wading body), 1 on dry land.
    float groundSpeedFactor = 1.f;

    // Sprint: seconds of running on a full stamina, seconds to recover it all, and the stamina (0 to 1) at
    // which a runner who ran out may sprint again.
    float sprintSeconds = 6.f;
    float staminaRecoverySeconds = 8.f;
    float sprintResumeStamina = 0.25f;

    // Lean: the head's sideways reach at full lean (metres), how fast the lean comes (lean amount per
    // second), and the head's radius kept clear of walls (metres).
    float leanDistance = 0.35f;
    float leanSpeed = 4.f;
    float leanHeadRadius = 0.2f;

    float capsuleHeight = 2.f;    // metres, the capsule's height now
    float midPos = 1.6f;          // eye height above the player object's origin (its feet), metres
    float camDampSpeed = 0.1f;    // smoothing time of the eye height, seconds
    float leanPos = 0.f;          // sideways head offset of the lean, metres (negative left)
    float leanAmt = 0.f;          // lean, -1 left .. 1 right
    float inputX = 0.f;           // this frame's strafe input
    float fallingDistance = 0.f;  // metres fallen from the highest point since leaving the ground
    float stamina = 1.f;          // 0 (spent) to 1 (rested)
    bool crouched = false;
    bool prone = false;
    bool swimming = false;
    bool jumping = false;  // from take-off until landing
    bool grounded = false;
    bool sprintActive = false;
    bool moving = false;         // moved this frame
    Ref<Collider> capsule;       // the player's body collider, seen by NPCs; a capsule on this object
    Ref<GameObject> leanObj;     // stands for the head while leaning
    Ref<Collider> leanCollider;  // on the lean object
    float dropTime = -10.f;      // game time the player last dropped a carried object
    Ref<GameObject> mainObj;     // the player's root object; empty when the player stands at the scene root

    Vec3 velocity() const { return velocity_; }
    // Stands the body at (x, z) on whatever is there (the ground, or the top of a rock), at rest; with
    // nothing under it, at its own height. Returns the height it stands at.
    float Teleport(float x, float z);

  protected:
    void start() override;
    void update() override;

  private:
    enum class Stance : std::uint8_t { Standing, Crouching, Prone };

    Collider* body() const;
    CapsuleVolume volumeAt(const Vec3& feet, float height) const;
    float eyeHeightOf(Stance s) const;
    float heightOf(Stance s) const;
    Stance stance() const { return prone ? Stance::Prone : crouched ? Stance::Crouching : Stance::Standing; }
    LayerMask solidLayers() const;

    void readControls(const InputMap& in);
    bool setStance(Stance wanted);
    void applyStance();
    void updateSprint(float dt);
    Vec3 wishVelocity(const InputMap* in) const;
    void moveBody(Collider& body, float dt);
    void walk(Collider& body, Vec3& feet, const Vec3& step);
    void fly(Collider& body, Vec3& feet, const Vec3& step, float dt);
    // Moves the feet along `step`, sliding along what the capsule meets; says whether it met ground, a wall
    // (anything too steep to stand on) or a ceiling. Walking, steep surfaces are walls straight up.
    struct Contacts {
        bool ground = false;
        bool wall = false;
        bool ceiling = false;
    };
    Contacts slide(Collider& body, Vec3& feet, Vec3 step, bool walking);
    void depenetrate(Collider& body, Vec3& feet);
    std::optional<RaycastHit> cast(Collider& body, const Vec3& feet, const Vec3& dir, float distance);
    bool walkable(const Vec3& normal) const;
    bool standsOn(const RaycastHit& hit, const Vec3& feet, const Vec3& step, float startY);
    void land();
    void updateLean(Collider* body, const InputMap* in, float dt);

    Ref<InputMap> input_;
    Ref<PlayerVitals> vitals_;
    Vec3 velocity_{0.f};  // horizontal from the controls, vertical from jumps and gravity
    Vec3 lastFeet_{0.f};  // where the motor left the body; anything else is a teleport
    bool placed_ = false;
    bool jumpRequested_ = false;
    bool exhausted_ = false;  // ran out of stamina and has not recovered enough yet
    float airPeak_ = 0.f;     // highest feet height since leaving the ground
    std::vector<Overlap> overlaps_;
};

}  // namespace hunt

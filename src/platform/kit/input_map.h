#pragma once
// The first-person kit's input map: the player's controls as this frame sees them. Scripts, the demo's
// autopilot and a window's mouse and keyboard all drive the player through it.
//
// Axes and held controls are plain fields that the driver sets and clears (`moveX`, `sprintHold`, ...).
// Presses arrive between frames; the map turns each into a frame-exact state at its own every-frame step,
// which runs before the player's other components when it is the player object's first component: a
// `...Down` state is true on exactly one frame per press, even when the press was released before that frame.
// The camera toggle's hold runs from its press's frame until the frame after the release; fire's hold is set
// by its press and cleared by its release.

#include <cstdint>

#include "platform/engine/component.h"

namespace hunt {

class InputMap : public Component {
  public:
    float moveX = 0.f;  // strafe, -1 left .. 1 right
    float moveY = 0.f;  // walk, -1 back .. 1 forward
    bool fireHold = false;
    bool grenadeHold = false;
    bool meleePress = false;
    bool toggleCameraDown = false;  // the camera toggle was pressed this frame
    bool toggleCameraHold = false;  // the camera toggle is held
    bool fireDown = false;          // the trigger was pulled this frame
    bool reloadDown = false;
    bool jumpDown = false;
    bool crouchDown = false;  // the crouch toggle: stand to crouch and back, prone to crouch
    bool proneDown = false;   // the prone toggle: down to prone and back up to standing
    bool sprintHold = false;
    bool zoomHold = false;  // aim down sights while held
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useDown = false;  // use the NPC in front this frame

    void pressToggleCamera();
    void releaseToggleCamera();
    void pressFire();
    void releaseFire();
    void pressReload() { pending_ |= kReload; }
    void pressJump() { pending_ |= kJump; }
    void pressCrouch() { pending_ |= kCrouch; }
    void pressProne() { pending_ |= kProne; }
    void pressUse() { pending_ |= kUse; }

    // The presses taken since the last frame and not yet turned into states, and the camera toggle's own
    // hold: what a session recorder reads between frames.
    enum Press : std::uint8_t {
        kToggleCamera = 1,
        kFire = 2,
        kReload = 4,
        kJump = 8,
        kCrouch = 16,
        kProne = 32,
        kUse = 64
    };
    std::uint8_t pendingPresses() const { return pending_; }
    bool toggleCameraHeld() const { return held_; }

  protected:
    void update() override;

  private:
    std::uint8_t pending_ = 0;
    bool held_ = false;  // the camera toggle
};

}  // namespace hunt

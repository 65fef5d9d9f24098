#pragma once
// The first-person kit's input map: the player's controls as this frame sees them.
//
// Presses arrive between frames (a touch control, a script); the map turns them into frame-exact states at
// its own every-frame step, which runs before the player's other components because it sits on the player
// object: `toggleCameraDown` is true on exactly one frame per press, `toggleCameraHold` from that frame until
// the frame after the release.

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

    void pressToggleCamera();
    void releaseToggleCamera();

  protected:
    void update() override;

  private:
    bool pressPending_ = false;
    bool held_ = false;
};

}  // namespace hunt

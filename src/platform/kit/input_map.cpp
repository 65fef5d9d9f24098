#include "platform/kit/input_map.h"

namespace hunt {

void InputMap::pressToggleCamera() {
    pending_ |= kToggleCamera;
    held_ = true;
}

void InputMap::releaseToggleCamera() {
    held_ = false;
}

void InputMap::pressFire() {
    pending_ |= kFire;
    fireHold = true;
}

void InputMap::releaseFire() {
    fireHold = false;
}

void InputMap::update() {
    toggleCameraDown = (pending_ & kToggleCamera) != 0;
    fireDown = (pending_ & kFire) != 0;
    reloadDown = (pending_ & kReload) != 0;
    jumpDown = (pending_ & kJump) != 0;
    crouchDown = (pending_ & kCrouch) != 0;
    proneDown = (pending_ & kProne) != 0;
    useDown = (pending_ & kUse) != 0;
    pending_ = 0;
    // A press and release between two frames still holds for the press's frame.
    toggleCameraHold = held_ || toggleCameraDown;
}

}  // namespace hunt

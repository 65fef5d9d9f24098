#include "platform/kit/input_map.h"

namespace hunt {

void InputMap::pressToggleCamera() {
    pressPending_ = true;
    held_ = true;
}

void InputMap::releaseToggleCamera() {
    held_ = false;
}

void InputMap::update() {
    toggleCameraDown = pressPending_;
    pressPending_ = false;
    // A press and release between two frames still holds for the press's frame.
    toggleCameraHold = held_ || toggleCameraDown;
}

}  // namespace hunt

#pragma once
// The live player's kit as the script commands and the demo's autopilot reach it: through the camera
// controller on the main camera, which names every piece. `control` is empty when the scene has no player
// camera, or when its input map, look controller or vitals are missing; the other pieces may each be empty.

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {
class CameraControl;
class WeaponManager;
}  // namespace hunt

namespace hunt::app {

struct PlayerKit {
    CameraControl* control = nullptr;
    PlayerMotor* motor = nullptr;
    InputMap* input = nullptr;
    LookController* look = nullptr;
    AimZoom* aim = nullptr;
    PlayerVitals* vitals = nullptr;
    WeaponInventory* inventory = nullptr;
    WeaponManager* selector = nullptr;
};

PlayerKit playerKit(const Engine& engine);

}  // namespace hunt::app

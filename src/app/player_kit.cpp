/*
 * Gathers the player's parts into one struct by following the references held by the main camera's
 * controller, so that a caller tests `control` once.
 */
#include "app/player_kit.h"

#include "view/camera_control.h"
#include "view/weapon_manager.h"

namespace hunt::app {

PlayerKit playerKit(const Engine& engine) {
    PlayerKit kit;
    Camera* main = Camera::main(engine);
    kit.control = main ? main->getComponent<CameraControl>() : nullptr;
    if (!kit.control) return kit;
    kit.motor = kit.control->MotorComponent.get();
    kit.input = kit.control->InputComponent.get();
    kit.look = kit.control->LookComponent.get();
    kit.aim = kit.control->AimZoomComponent.get();
    kit.vitals = kit.control->VitalsComponent.get();
    kit.inventory = kit.control->WeaponInventoryComponent.get();
    if (GameObject* weapon = kit.control->weaponObj.get())
        kit.selector = weapon->getComponent<WeaponManager>();
    // Clearing `control` here is what lets readHands and applyInput use the input map and look
    // controller without null tests of their own.
    if (!kit.input || !kit.look || !kit.vitals) kit.control = nullptr;
    return kit;
}

}  // namespace hunt::app

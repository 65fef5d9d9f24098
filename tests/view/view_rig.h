#pragma once
// A player rig as the camera controller expects it: the player with its vitals, motor, aim and input; the
// look pivot with its look controller and view animator; the main camera with the controller; the weapon
// object with its sway and inventory and one weapon in hand. `adjust` runs on the built rig before the
// scene starts, so a test can take a piece away or change a field first.

#include <functional>

#include "platform/kit.h"
#include "support/world.h"
#include "view/camera_control.h"

namespace hunt::test {

struct ViewRig {
    // Which kit pieces to build; set before the build by ViewWorld's `parts`.
    bool withMotor = true;
    bool withLook = true;
    GameObject* player = nullptr;
    GameObject* pivot = nullptr;
    GameObject* camera = nullptr;
    GameObject* weapon = nullptr;
    CameraControl* control = nullptr;
    PlayerVitals* vitals = nullptr;
    PlayerMotor* motor = nullptr;
    AimZoom* aim = nullptr;
    InputMap* input = nullptr;
    LookController* look = nullptr;
    ViewAnimator* animator = nullptr;
    WeaponSway* sway = nullptr;
    WeaponInventory* inventory = nullptr;
    WeaponHandler* handler = nullptr;
};

class ViewWorld : public World {
  public:
    explicit ViewWorld(std::function<void(ViewRig&)> adjust = {}, EngineConfig config = {},
                       std::function<void(ViewRig&)> parts = {})
        : World(std::move(config)) {
        if (parts) parts(rig);
        loadScene(2, [this, adjust](Engine& e) {
            ViewRig& r = rig;
            r.player = &e.createObject("Player");
            r.vitals = &r.player->addComponent<PlayerVitals>();
            if (r.withMotor) r.motor = &r.player->addComponent<PlayerMotor>();
            r.aim = &r.player->addComponent<AimZoom>();
            r.input = &r.player->addComponent<InputMap>();
            r.pivot = &e.createObject("Look", &r.player->transform());
            if (r.withLook) {
                r.look = &r.pivot->addComponent<LookController>();
                r.look->playerBody = Ref<GameObject>(r.player);
            }
            r.animator = &r.pivot->addComponent<ViewAnimator>();
            r.camera = &e.createObject("Main Camera", &r.pivot->transform());
            r.camera->setTag(Camera::kMainCameraTag);
            r.camera->addComponent<Camera>();
            r.control = &r.camera->addComponent<CameraControl>();
            r.control->playerObj = Ref<GameObject>(r.player);
            r.control->offset = Vec2{-0.4f, 1.5f};
            r.weapon = &e.createObject("Weapons", &r.camera->transform());
            r.sway = &r.weapon->addComponent<WeaponSway>();
            r.inventory = &r.weapon->addComponent<WeaponInventory>();
            GameObject& rifle = e.createObject("Rifle", &r.weapon->transform());
            r.handler = &rifle.addComponent<WeaponHandler>();
            r.inventory->weapons.emplace_back(r.handler);
            r.vitals->weaponObj = Ref<GameObject>(r.weapon);
            if (adjust) adjust(r);
        });
        frames(1);
    }

    // Presses the camera toggle, holds it for `frames` frames, and releases it.
    void tapToggle(int heldFrames = 1) {
        rig.input->pressToggleCamera();
        frames(heldFrames);
        rig.input->releaseToggleCamera();
        frames(1);
    }
    float now() { return static_cast<float>(time().time); }

    ViewRig rig;
};

}  // namespace hunt::test

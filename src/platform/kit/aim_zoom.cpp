#include "platform/kit/aim_zoom.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/kit/input_map.h"
#include "platform/kit/player_vitals.h"
#include "platform/kit/weapon_inventory.h"

namespace hunt {

// Eases both cameras between their hip and aimed fields of view. The hip values are read once at
// start; each update then passes the aim control to the vitals, moves aimAmount towards its target
// and blends from those stored values.
void AimZoom::start() {
    input_ = Ref<InputMap>(getComponent<InputMap>());
    vitals_ = Ref<PlayerVitals>(getComponent<PlayerVitals>());
    if (!viewCamera) viewCamera = Ref<Camera>(Camera::main(engine()));
    if (!weaponCamera) {
        if (GameObject* w = vitals_ ? vitals_->weaponObj.get() : nullptr)
            weaponCamera = Ref<Camera>(w->getComponentInChildren<Camera>(true));
    }
    if (const Camera* c = viewCamera.get()) viewFov_ = c->fieldOfView;
    if (const Camera* c = weaponCamera.get()) weaponFov_ = c->fieldOfView;
}

void AimZoom::update() {
    PlayerVitals* vitals = vitals_.get();
    if (!vitals) return;
    if (const InputMap* in = input_.get(); in && in->zoomHold != zoomHeld_) {
        zoomHeld_ = in->zoomHold;
        vitals->zoomed = zoomHeld_;
    }
    const float dt = engine().time().deltaTime;
    // Checked after the input, so a press or release still registers while time stands still.
    if (dt <= 0.f) return;
    const GameObject* weapons = vitals->weaponObj.get();
    const WeaponInventory* inv = weapons ? weapons->getComponent<WeaponInventory>() : nullptr;
    const WeaponHandler* weapon = inv ? inv->CurrentWeaponHandler.get() : nullptr;
    const bool ready = weapon && engine().time().time >= inv->switchTime + weapon->readyTimeAmt;
    // Kept so that the frame on which aimAmount lands on 0 still writes the hip fields of view
    // back.
    const float before = aimAmount;
    // With aimSeconds 0.25 and dt 0.05 a step is 0.2, so five frames raise the sights; the floor
    // avoids dividing by zero.
    aimAmount = moveTowards(aimAmount, vitals->zoomed && ready ? 1.f : 0.f, dt / std::max(aimSeconds, 1e-3f));
    // At rest from the hip the cameras are the scene's to set.
    if (aimAmount == 0.f && before == 0.f) return;
    // Smoothstep: 0.25 gives about 0.16, 0.5 gives 0.5.
    const float t = aimAmount * aimAmount * (3.f - 2.f * aimAmount);
    if (Camera* c = viewCamera.get()) c->fieldOfView = lerp(viewFov_, weapon ? weapon->zoomFov : viewFov_, t);
    if (Camera* c = weaponCamera.get()) c->fieldOfView = lerp(weaponFov_, weaponCameraAimFov, t);
}

}  // namespace hunt

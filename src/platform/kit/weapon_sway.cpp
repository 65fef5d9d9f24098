/*
 * Shifts the weapon object's local position each frame by a lag taken from the view's turning and
 * the body's velocity. Starting records the rest position and looks up the components read later;
 * each update sums a target lag, eases the stored offsets towards it and adds them to a pose
 * between rest and aimed. A component that was not found adds nothing.
 */
#include "platform/kit/weapon_sway.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/kit/aim_zoom.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/weapon_inventory.h"

namespace hunt {

void WeaponSway::start() {
    const GameObject& o = gameObject();
    look_ = Ref<LookController>(o.getComponentInParent<LookController>());
    motor_ = Ref<PlayerMotor>(o.getComponentInParent<PlayerMotor>());
    aim_ = Ref<AimZoom>(o.getComponentInParent<AimZoom>());
    rest_ = transform().localPosition();
    // Without this, the first update would take the whole starting pitch for a turn.
    if (const LookController* l = look_.get()) lastPitch_ = l->rotationY;
}

void WeaponSway::update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0.f) return;
    float side = 0.f;
    float raise = 0.f;
    if (const LookController* l = look_.get()) {
        side -= l->horizontalDelta * lookSway;
        raise -= (l->rotationY - lastPitch_) * lookSway;
        lastPitch_ = l->rotationY;
    }
    if (const PlayerMotor* m = motor_.get()) {
        const Vec3 v = m->velocity();
        side -= glm::dot(v, transform().right()) * moveSway;
        raise -= v.y * moveSway;
    }
    const AimZoom* aim = aim_.get();
    const float aimed = aim ? aim->aimAmount : 0.f;
    const float steady = lerp(1.f, aimedSwayFactor, aimed);
    // Capped at 1 so that a long frame cannot overshoot: at 10 per second, 0.25 s gives 1, not
    // 2.5.
    const float follow = clamp01(swayFollow * dt);
    // Clamped before steadying, so full aim limits the target to 0.05 * 0.2 = 0.01 metres.
    localSide = lerp(localSide, std::clamp(side, -maxSway, maxSway) * steady, follow);
    localRaise = lerp(localRaise, std::clamp(raise, -maxSway, maxSway) * steady, follow);
    // The weapon in hand may hold its aimed pose off the sight line (a bow's grip beside it).
    const WeaponInventory* inv = getComponent<WeaponInventory>();
    const WeaponHandler* held = inv ? inv->CurrentWeaponHandler.get() : nullptr;
    const Vec3 aimedPose = aimedPosition + (held ? held->aimOffset : Vec3{0.f});
    const Vec3 pose = rest_ + (aimedPose - rest_) * aimed;
    // Rebuilt from the rest pose, so offsets never pile up; the dip is added outside the sway
    // limit.
    transform().setLocalPosition(pose + Vec3{localSide, localRaise + (aim ? aim->jumpAmt : 0.f), 0.f});
}

}  // namespace hunt

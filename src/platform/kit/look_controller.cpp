#include "platform/kit/look_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace hunt {

namespace {
// A swipe unit is this fraction of a degree at sensitivity 1.
constexpr float kDegreesPerSwipeUnit = 0.01f;
constexpr float kPitchLimitDeg = 89.f;
// A body whose rotation differs from the one the controller left by more than this (per quaternion
// component, about a thousandth of a degree) has been placed by something else; less is the rounding of a
// pose read back through a parent or written back by physics.
constexpr float kPlacementTolerance = 1e-5f;

bool sameRotation(const Quat& a, const Quat& b) {
    float same = 0.f;
    float opposite = 0.f;  // q and -q are the same rotation
    for (int i = 0; i < 4; ++i) {
        same = std::max(same, std::abs(a[i] - b[i]));
        opposite = std::max(opposite, std::abs(a[i] + b[i]));
    }
    return std::min(same, opposite) <= kPlacementTolerance;
}
}  // namespace

void LookController::Look(float dx, float dy) {
    rotationX += dx * sensitivityAmt * kDegreesPerSwipeUnit;
    rotationY =
        glm::clamp(rotationY + dy * sensitivityAmt * kDegreesPerSwipeUnit, -kPitchLimitDeg, kPitchLimitDeg);
}

void LookController::start() {
    bodyRotationKnown_ = false;
    followPlacement();
}

void LookController::followPlacement() {
    const GameObject* body = playerBody.get();
    if (!body) return;
    const Quat now = body->transform().rotation();
    if (!bodyRotationKnown_ || !sameRotation(now, bodyRotation_)) {
        rotationX = yawOf(body->transform().forward());
        lastYaw_ = rotationX;  // a placement is no swipe
    }
    bodyRotation_ = now;
    bodyRotationKnown_ = true;
}

void LookController::update() {
    followPlacement();
    horizontalDelta = rotationX - lastYaw_;
    lastYaw_ = rotationX;
    if (GameObject* body = playerBody.get(); body && !(thirdPerson && tpIdleCamRotate))
        body->transform().setRotation(euler(0.f, rotationX, 0.f));
    if (const GameObject* body = playerBody.get()) bodyRotation_ = body->transform().rotation();
    if (!thirdPerson) transform().setRotation(euler(-(rotationY + recoilY), rotationX + recoilX, 0.f));
}

}  // namespace hunt

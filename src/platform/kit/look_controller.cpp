#include "platform/kit/look_controller.h"

#include "platform/engine/game_object.h"

namespace hunt {

namespace {
// A swipe unit is this fraction of a degree at sensitivity 1.
constexpr float kDegreesPerSwipeUnit = 0.01f;
constexpr float kPitchLimitDeg = 89.f;
}  // namespace

void LookController::Look(float dx, float dy) {
    rotationX += dx * sensitivityAmt * kDegreesPerSwipeUnit;
    rotationY =
        glm::clamp(rotationY + dy * sensitivityAmt * kDegreesPerSwipeUnit, -kPitchLimitDeg, kPitchLimitDeg);
}

void LookController::update() {
    horizontalDelta = rotationX - lastYaw_;
    lastYaw_ = rotationX;
    if (GameObject* body = playerBody.get(); body && !(thirdPerson && tpIdleCamRotate))
        body->transform().setRotation(euler(0.f, rotationX, 0.f));
    if (!thirdPerson) transform().setRotation(euler(-(rotationY + recoilY), rotationX + recoilX, 0.f));
}

}  // namespace hunt

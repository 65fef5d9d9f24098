#include "platform/kit/player_motor.h"

#include "platform/engine/engine.h"
#include "platform/kit/input_map.h"

namespace hunt {

void PlayerMotor::start() {
    input_ = Ref<InputMap>(getComponent<InputMap>());
}

void PlayerMotor::update() {
    const InputMap* input = input_.get();
    const float x = input ? input->moveX : 0.f;
    const float y = input ? input->moveY : 0.f;
    inputX = x;
    Transform& t = transform();
    Vec3 flat = t.forward() * y + t.right() * x;
    flat.y = 0.f;
    const float len = glm::length(flat);
    const float dt = engine().time().deltaTime;
    if (len < 1e-4f || dt <= 0.f) {
        moving = false;
        velocity_ = Vec3{0.f};
        return;
    }
    // A diagonal is no faster than straight ahead.
    if (len > 1.f) flat /= len;
    velocity_ = flat * (sprintActive ? sprintSpeed : walkSpeed);
    t.translate(velocity_ * dt);
    moving = true;
}

}  // namespace hunt

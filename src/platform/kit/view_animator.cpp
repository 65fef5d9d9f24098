/*
 * Advances a looping phase while the motor moves and derives both bob offsets from it; at rest the
 * offsets decay and the phase waits where it stopped.
 */
#include "platform/kit/view_animator.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kit/player_motor.h"

namespace hunt {

void ViewAnimator::update() {
    const float dt = engine().time().deltaTime;
    const PlayerMotor* m = motor.get();
    // Without a motor the offsets are the scene's (or a test's) to set.
    if (!m) return;
    if (m->moving && bobSeconds > 0.f) {
        phase_ = std::fmod(phase_ + dt * 2.f * glm::pi<float>() / bobSeconds, 2.f * glm::pi<float>());
        // The vertical wave runs at double rate, giving two rises for each full sideways swing.
        camPosAnim = {bobSide * std::sin(phase_), bobHeight * std::sin(2.f * phase_)};
        camAngleAnim = {bobAngleDeg * std::sin(phase_), bobAngleDeg * std::sin(2.f * phase_),
                        bobAngleDeg * std::sin(phase_)};
        return;
    }
    // A 0.02 s frame removes 16% of the offset; the clamp stops frames beyond 0.125 s from
    // overshooting 0.
    const float t = clamp01(8.f * dt);
    camPosAnim += (Vec2{0.f} - camPosAnim) * t;
    camAngleAnim += (Vec3{0.f} - camAngleAnim) * t;
}

}  // namespace hunt

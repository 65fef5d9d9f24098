#include <cmath>

#include "npc/ai.h"

namespace hunt {

Coroutine AI::PlayFootSteps() {
    for (;;) {
        AudioSource* fx = footstepsFx.get();
        if (fx && !footSteps.empty() && stepInterval > 0.f) {
            fx->pitch = 1.f;
            fx->setVolume(footStepVol);
            fx->clip = footSteps[static_cast<std::size_t>(
                engine().random().Range(0, static_cast<int>(footSteps.size())))];
            fx->PlayOneShot(fx->clip);
        }
        if (stepInterval > 0.f)
            co_await WaitForSeconds{stepInterval};
        else
            co_await NextFrame{};
    }
}

Coroutine AI::UpdateModelYaw() {
    constexpr float kDegreesPerSecond = 180.f;
    for (;;) {
        const float goal = stepInterval > 0.f ? movingYaw : idleYaw;
        const float step = kDegreesPerSecond * engine().time().deltaTime;
        if (std::abs(goal - yawAmt) <= step)
            yawAmt = goal;
        else
            yawAmt += goal > yawAmt ? step : -step;
        model().setLocalRotation(euler(0.f, yawAmt, 0.f));
        co_await NextFrame{};
    }
}

}  // namespace hunt

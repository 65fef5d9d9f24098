#include <cmath>

#include "npc/ai.h"

namespace hunt {

namespace {

constexpr Color kGizmoYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
constexpr Color kGizmoRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kGizmoGreen{0.f, 1.f, 0.f, 1.f};
constexpr Color kGizmoBlue{0.f, 0.f, 1.f, 1.f};
constexpr float kGizmoRadius = 0.2f;       // metres, every sphere
constexpr float kGizmoFacingReach = 0.6f;  // metres ahead of the eye: where the facing sphere sits

}  // namespace

Coroutine AI::PlayFootSteps() {
    for (;;) {
        AudioSource* fx = footstepsFx.get();
        if (fx && !tuning.footSteps.empty() && stepInterval > 0.f) {
            fx->pitch = 1.f;
            fx->setVolume(tuning.footStepVol);
            fx->clip = tuning.footSteps[static_cast<std::size_t>(
                engine().random().Range(0, static_cast<int>(tuning.footSteps.size())))];
            fx->PlayOneShot(fx->clip);
        }
        // Standing, the feet have nothing to do until the NPC moves: they wait for that instead of looking
        // every frame, and resume on the turn on which looking would have seen it.
        if (stepInterval > 0.f)
            co_await WaitForSeconds{stepInterval};
        else
            co_await stepInterval.changed();
    }
}

Coroutine AI::UpdateModelYaw() {
    // Most frames the yaw stands still and the model still has the rotation put on it last: putting it on
    // again would change nothing, so it is not built again. Bits are compared, not values (see sameBits).
    float placedYaw = std::nanf("");
    Quat placed = identityRotation();
    for (;;) {
        const float goal = stepInterval > 0.f ? tuning.movingYaw : tuning.idleYaw;
        const float step = kYawDegreesPerSecond * engine().time().deltaTime;
        if (std::abs(goal - yawAmt) <= step)
            yawAmt = goal;
        else
            yawAmt += goal > yawAmt ? step : -step;
        Transform& m = model();
        if (!sameBits(yawAmt, placedYaw) || !sameBits(m.localRotation(), placed)) {
            m.setLocalRotation(euler(0.f, yawAmt, 0.f));
            placed = m.localRotation();
            placedYaw = yawAmt;
        }
        // At its goal the yaw stands until the goal moves, which only a change of the step interval does (the
        // model's yaw is this loop's alone: nothing else turns it), so it waits for that change.
        if (sameBits(yawAmt, goal))
            co_await stepInterval.changed();
        else
            co_await NextFrame{};
    }
}

void AI::OnDrawGizmos(DebugDraw& draw) {
    if (!tuning.drawDebugGizmos) return;
    const Transform& t = transform();
    const Vec3 p = t.position();
    const Vec3 up = t.up();
    const Vec3 forward = t.forward();
    const Vec3 eye = p + up * tuning.eyeHeight;
    draw.sphere(p, kGizmoRadius, kGizmoYellow);
    draw.sphere(p + Vec3{0.f, tuning.eyeHeight, 0.f}, kGizmoRadius, kGizmoRed);
    const bool blocked = engine().physics().linecast(eye, lastVisibleTargetPosition).has_value();
    const Color sightColor = blocked ? kGizmoRed : kGizmoGreen;
    draw.line(eye, lastVisibleTargetPosition, sightColor);
    draw.sphere(lastVisibleTargetPosition, kGizmoRadius, sightColor);
    if (const GameObject* tgt = target.get())
        draw.line(eye, tgt->transform().position() + up * targetEyeHeight, kGizmoYellow);
    draw.sphere(p + forward * kGizmoFacingReach + up * tuning.eyeHeight, kGizmoRadius, kGizmoGreen);
    // Drawing also renews the shared agent link. Without an agent the radius is 0 and both blue
    // spheres sit on the eye.
    agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    const float radius = agent ? agent->radius : 0.f;
    const Vec3 left = angleAxis(-90.f, Vec3{0.f, 1.f, 0.f}) * forward;
    draw.sphere(eye + left * radius, kGizmoRadius, kGizmoBlue);
    draw.sphere(eye - left * radius, kGizmoRadius, kGizmoBlue);
}

}  // namespace hunt

#include <cmath>

#include "npc/ai.h"

namespace hunt {

void AI::standStill() {
    speedAmt = 0.f;
    SetSpeed(0.f);
    if (NavMeshAgent* a = agent.get()) a->isStopped = true;
}

void AI::PlayVoice(const std::vector<AudioClip>& clips, float volume) {
    AudioSource* fx = vocalFx.get();
    if (!fx || clips.empty()) return;
    fx->setVolume(volume);
    fx->pitch = engine().random().Range(0.94f, 1.f);
    fx->spatialBlend = 1.f;
    fx->clip = clips[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(clips.size())))];
    fx->PlayOneShot(fx->clip);
    lastTauntTime = now();
}

Coroutine AI::AttackTarget() {
    for (;;) {
        if (engine().time().timeSinceLevelLoad < 1.0) co_await WaitForSeconds{1.f};
        const AI* targetAI = TargetAIComponent.get();
        if (!target || (TargetAIComponent && !(targetAI && targetAI->enabled()) && !huntPlayer)) {
            TargetAIComponent.reset();
            timeout = 0.f;
            heardPlayer = heardTarget = damaged = false;
            co_return;
        }
        Random& random = engine().random();
        if (now() > lastTauntTime + tauntDelay && random.Range(0.f, 1.f) < tauntChance &&
            (alertTaunt || alertSnds.empty()) && !tauntSnds.empty())
            PlayVoice(tauntSnds, tauntVol);
        if (!alertTaunt && !alertSnds.empty()) {
            PlayVoice(alertSnds, alertVol);
            alertTaunt = true;
        }
        const float a = distance(transform().position(), target->transform().position());
        if (huntPlayer) {
            InitializeAnim();
            target = playerTransform;
            speedAmt = runSpeed;
            if (GameObject* p = playerTransform.get()) TravelToPoint(p->transform().position());
        } else {
            GameObject* tgt = target.get();
            if ((heardPlayer && (isPlayerBody(tgt) || isLean(tgt))) || heardTarget) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
            if (a > attackRangeAmt) {
                speedAmt = walkSpeed;
                target.reset();
                co_return;
            }
        }
        if (!target) continue;  // a search that found its NPC target gone leaves nothing to aim at
        GameObject* lean = leanObject();
        lastVisibleTargetPosition = pursueTarget && lean ? lean->transform().position()
                                                         : target->transform().position() +
                                                               target->transform().up() * targetEyeHeight;
        CanSeeTarget();
        if (targetVisible) {
            timeout = now() + 6.f;
            if (a > shootRange) {
                if (!huntPlayer) SearchTarget();
            } else {
                if (!turning) startCoroutine(RotateTowards(lastVisibleTargetPosition, 20.f, 2.f, true));
                speedAmt = 0.f;
                SetSpeed(0.f);
                if (NavMeshAgent* ag = agent.get()) ag->speed = 0.f;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            const Vec3 eye = transform().position() + upVec * eyeHeight;
            Vec3 toTarget = lastVisibleTargetPosition - eye;
            toTarget.y = 0.f;
            const Vec3 forward = transform().forward();
            float aimError = 0.f;
            if (std::sqrt(glm::dot(forward, forward) * glm::dot(toTarget, toTarget)) >= 1e-15f)
                aimError = glm::degrees(std::acos(
                    std::clamp(glm::dot(forward, toTarget) /
                                   std::sqrt(glm::dot(forward, forward) * glm::dot(toTarget, toTarget)),
                               -1.f, 1.f)));
            if (a < shootRange && aimError < shootAngle) {
                if (attackFinished) {
                    co_await startCoroutine(Shoot());
                } else {
                    standStill();
                }
            }
        } else if (!huntPlayer && attackFinished) {
            if (timeout <= now()) {
                heardPlayer = heardTarget = alertTaunt = false;
                standStill();
                target.reset();
                co_return;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget();
        }
        if (animInit)
            co_await NextFrame{};
        else
            co_await WaitForSeconds{0.3f};
    }
}

Coroutine AI::Shoot() {
    attackFinished = false;
    standStill();
    co_await WaitForSeconds{delayShootTime};
    if (NpcWeapon* weapon = NpcWeaponComponent.get()) weapon->Fire();
    if (cancelAttackTaunt)
        if (AudioSource* fx = vocalFx.get()) fx->Stop();
    attackTime = now() + 2.f;
    co_await WaitForSeconds{delayShootTime + engine().random().Range(shotDuration, shotDuration + 0.75f)};
    attackFinished = true;
    if (Animator* anim = AnimatorComponent.get()) anim->setInteger("AnimState", 0);
}

Coroutine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    const float start = now();
    SetSpeed(0.f);
    if (NavMeshAgent* a = agent.get()) a->isStopped = true;
    Vec3 p = position;
    while (now() < start + turnTimer && !cancelRotate) {
        turning = true;
        GameObject* tgt = target.get();
        const AI* targetAI = TargetAIComponent.get();
        if (pursueTarget && leanObject()) {
            p = leanObject()->transform().position();
        } else if (attacking && tgt && (isPlayerBody(tgt) || (targetAI && targetAI->enabled()))) {
            lastVisibleTargetPosition = tgt->transform().position() + tgt->transform().up() * targetEyeHeight;
        } else {
            lastVisibleTargetPosition = p;
        }
        const Vec3 here = transform().position();
        const float dx = lastVisibleTargetPosition.x - here.x;
        const float dz = lastVisibleTargetPosition.z - here.z;
        if (dx == 0.f || dz == 0.f) break;
        const float fraction = std::min(1.f, rotationSpeed * engine().time().deltaTime);
        const Quat turned = glm::slerp(transform().rotation(), lookRotation(Vec3{dx, 0.f, dz}), fraction);
        transform().setRotation(euler(0.f, eulerAngles(turned).y, 0.f));
        co_await NextFrame{};
    }
    turning = false;
    cancelRotate = false;
}

}  // namespace hunt

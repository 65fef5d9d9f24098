#include <cmath>

#include "npc/ai.h"

namespace hunt {

namespace {

// Sets a flag back when the sequence that raised it ends, however it ends: a shot or a turn stopped halfway
// (at death, at a re-enable, when the object is switched off) must not leave the NPC waiting for it for
// good. Stopping a sequence destroys its frame, and this guard with it, while its component still lives.
class RestoreOnExit {
  public:
    RestoreOnExit(bool& flag, bool value) : flag_(flag), value_(value) {}
    // A copy would write the flag a second time, at the end of its own life.
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;
    ~RestoreOnExit() { flag_ = value_; }

  private:
    bool& flag_;
    bool value_;
};

// The angle in degrees between the facing and the horizontal direction to `point`; 0 when either is
// too short to tell.
float aimError(const Vec3& forward, const Vec3& eye, const Vec3& point) {
    // Height is dropped, so a target 10 m ahead and 10 m to the side is 45 degrees off for a level
    // facing, whether it stands on a roof or in a ditch.
    Vec3 toTarget = point - eye;
    toTarget.y = 0.f;
    const float lengths = std::sqrt(glm::dot(forward, forward) * glm::dot(toTarget, toTarget));
    if (lengths < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos gives NaN and the shootAngle test would
    // fail on a perfect aim.
    return glm::degrees(std::acos(std::clamp(glm::dot(forward, toTarget) / lengths, -1.f, 1.f)));
}

}  // namespace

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
    // The size is passed as the upper bound, so this relies on the integer Range excluding it:
    // three clips give 0 to 2.
    fx->clip = clips[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(clips.size())))];
    fx->PlayOneShot(fx->clip);
    // Alert lines pass through here too, so an alert also holds back the next taunt for
    // tauntDelay.
    lastTauntTime = now();
}

void AI::startTurn(Vec3 point, float speed, bool attacking) {
    startCoroutine(RotateTowards(point, speed, kTurnSeconds, attacking));
}

Coroutine AI::AttackTarget() {
    for (;;) {
        if (engine().time().timeSinceLevelLoad < 1.0) co_await WaitForSeconds{1.f};
        const AI* targetAI = TargetAIComponent.get();
        if (!target || (TargetAIComponent && !(targetAI && targetAI->enabled()) && !tuning.huntPlayer)) {
            // The target goes with its behaviour: a body kept as the target would hide the player from the
            // closest-hostile query and from the hearing, which listens only while the target is the player.
            target.reset();
            TargetAIComponent.reset();
            timeout = 0.f;
            heardPlayer = heardTarget = damaged = false;
            co_return;
        }
        Random& random = engine().random();
        if (now() > lastTauntTime + tuning.tauntDelay && random.Range(0.f, 1.f) < tuning.tauntChance &&
            (alertTaunt || tuning.alertSnds.empty()) && !tuning.tauntSnds.empty())
            PlayVoice(tuning.tauntSnds, tuning.tauntVol);
        if (!alertTaunt && !tuning.alertSnds.empty()) {
            PlayVoice(tuning.alertSnds, tuning.alertVol);
            alertTaunt = true;
        }
        const float a = distance(transform().position(), target->transform().position());
        if (tuning.huntPlayer) {
            InitializeAnim();
            target = playerTransform;
            speedAmt = tuning.runSpeed;
            if (GameObject* p = playerTransform.get()) TravelToPoint(p->transform().position());
        } else {
            GameObject* tgt = target.get();
            if ((heardPlayer && (isPlayerBody(tgt) || isLean(tgt))) || heardTarget) {
                InitializeAnim();
                speedAmt = tuning.runSpeed;
                SearchTarget();
            }
            if (a > attackRangeAmt) {
                speedAmt = tuning.walkSpeed;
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
            timeout = now() + kSearchSeconds;
            if (a > tuning.shootRange) {
                if (!tuning.huntPlayer) SearchTarget();
            } else {
                if (!turning) startTurn(lastVisibleTargetPosition, kAttackTurnSpeed, true);
                speedAmt = 0.f;
                SetSpeed(0.f);
                if (NavMeshAgent* ag = agent.get()) ag->speed = 0.f;
            }
            InitializeAnim();
            speedAmt = tuning.runSpeed;
            if (a < tuning.shootRange &&
                aimError(transform().forward(), eyePoint(), lastVisibleTargetPosition) < tuning.shootAngle) {
                if (attackFinished) {
                    shotSeq_ = startCoroutine(Shoot());
                    co_await shotSeq_;
                } else {
                    standStill();
                }
            }
        } else if (!tuning.huntPlayer && attackFinished) {
            if (timeout <= now()) {
                heardPlayer = heardTarget = alertTaunt = false;
                standStill();
                target.reset();
                co_return;
            }
            InitializeAnim();
            speedAmt = tuning.runSpeed;
            SetSpeed(tuning.runSpeed);
            SearchTarget();
        }
        if (animInit)
            co_await NextFrame{};
        else
            co_await WaitForSeconds{kStepSeconds};
    }
}

Coroutine AI::Shoot() {
    // Lowered before the first wait, so the loop's attackFinished test already fails during the
    // wind-up.
    attackFinished = false;
    const RestoreOnExit finished(attackFinished, true);
    standStill();
    co_await WaitForSeconds{tuning.delayShootTime};
    if (NpcWeapon* weapon = NpcWeaponComponent.get())
        weapon->Fire(tuning.eyeHeight, target.get(), targetEyeHeight);
    if (tuning.cancelAttackTaunt)
        if (AudioSource* fx = vocalFx.get()) fx->Stop();
    attackTime = now() + kShotHoldSeconds;
    // The delay counts twice, before and after firing. With a delay of 0.2 and a duration of 1,
    // the whole shot takes 1.4 to 2.15 s.
    co_await WaitForSeconds{tuning.delayShootTime +
                            engine().random().Range(tuning.shotDuration, tuning.shotDuration + kShotWindow)};
    attackFinished = true;
    if (Animator* anim = AnimatorComponent.get()) anim->setInteger("AnimState", 0);
}

Coroutine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    const float start = now();
    SetSpeed(0.f);
    if (NavMeshAgent* a = agent.get()) a->isStopped = true;
    const RestoreOnExit notTurning(turning, false);
    const RestoreOnExit notCancelled(cancelRotate, false);
    Vec3 p = position;
    bool turnedOnce = false;
    Quat lastFacing{};
    Quat lastTurn{};
    Vec3 lastHere{0.f};
    Vec3 lastAim{0.f};
    float lastFraction = 0.f;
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
        // Only a point straight above or below leaves nothing to face. Ending the turn when either offset
        // alone is 0 would never face a target exactly ahead, behind or abeam along an axis.
        if (dx == 0.f && dz == 0.f) break;
        const float fraction = std::min(1.f, rotationSpeed * engine().time().deltaTime);
        // The turn is a function of how the NPC faces, where it stands, what it faces and the step: with all
        // four as they were the frame before (an NPC already facing a target that stands still), it comes out
        // as it did then, so it is not worked out again.
        const Quat facing = transform().rotation();
        if (!(turnedOnce && sameBits(facing, lastFacing) && sameBits(here, lastHere) &&
              sameBits(lastVisibleTargetPosition, lastAim) && sameBits(fraction, lastFraction))) {
            const Quat turned = glm::slerp(facing, lookRotation(Vec3{dx, 0.f, dz}), fraction);
            lastTurn = euler(0.f, eulerYaw(turned), 0.f);
            turnedOnce = true;
            lastFacing = facing;
            lastHere = here;
            lastAim = lastVisibleTargetPosition;
            lastFraction = fraction;
        }
        transform().setRotation(lastTurn);  // nothing to do when it faces that way already
        co_await NextFrame{};
    }
}

}  // namespace hunt

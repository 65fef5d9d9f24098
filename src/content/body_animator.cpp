#include "content/body_animator.h"

#include <algorithm>
#include <cmath>

namespace hunt::content {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kGrazeCycleSeconds = 7.f;  // head down for the first part, up to look round for the rest
constexpr float kGrazeDownPart = 0.6f;
constexpr float kHeadSpeed = 1.5f;         // of the way down (or up) per second
constexpr float kAimSpeed = 4.f;           // of the way to the shoulder per second
constexpr float kTargetHoldSeconds = 2.f;  // the rifle stays up this long after the target was last seen
constexpr float kTeleportMetres = 2.f;     // moved farther in a frame: put there, not walked
constexpr float kLeanPerTurn = 0.06f;      // degrees of lean per degree a second of turn, at a full stride

// A phase that differs from animal to animal without drawing on the game's random numbers.
float phaseOf(const std::string& name) {
    unsigned h = 2166136261u;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<float>(h % 1000u) / 1000.f * kGrazeCycleSeconds;
}

}  // namespace

void BodyAnimator::start() {
    last_ = transform().position();
    lastRotation_ = transform().rotation();
    lastYaw_ = eulerYaw(lastRotation_);
    grazePhase_ = phaseOf(gameObject().name());
    if (CreatureHealth* h = gameObject().getComponentInParent<CreatureHealth>()) {
        health_ = Ref<CreatureHealth>(h);
        lastHitPoints_ = h->hitPoints;
    }
    if (AI* ai = gameObject().getComponentInParent<AI>()) ai_ = Ref<AI>(ai);
    if (NpcWeapon* w = gameObject().getComponentInParent<NpcWeapon>()) {
        weapon_ = Ref<NpcWeapon>(w);
        lastShots_ = w->shotsFired;
    }
    if (Appearance* a = getComponent<Appearance>()) {
        figure_ = Ref<Appearance>(a);
        a->pose.driven = true;
    }
    if (Appearance* r = heldRifle.get()) r->pose.driven = true;
}

void BodyAnimator::update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0.f) return;
    Appearance* a = figure_.get();
    if (!a) return;
    Appearance::Pose& pose = a->pose;
    const Transform& t = transform();
    const Vec3 now = t.position();
    Vec3 moved{now.x - last_.x, 0.f, now.z - last_.z};
    // Put somewhere (a spawn, a teleport) rather than walked there.
    if (glm::dot(moved, moved) > kTeleportMetres * kTeleportMetres) moved = Vec3{0.f};
    const float distance = glm::length(moved);
    const float speed = distance / dt;
    last_ = now;
    // The yaw only when the body turned: most stand or walk straight most of the time.
    float turnRate = 0.f;  // degrees a second, positive to the right
    if (const Quat rotation = t.rotation(); !sameBits(rotation, lastRotation_)) {
        const float yaw = eulerYaw(rotation);
        turnRate = deltaAngle(lastYaw_, yaw) / dt;
        lastYaw_ = yaw;
        lastRotation_ = rotation;
    }

    const CreatureHealth* health = health_.get();
    const bool dead = health && health->dead();
    if (dead) {
        // It falls where it stood, its legs still, and stays down.
        pose.fall = std::min(1.f, pose.fall + dt / fallSeconds);
        pose.swing = moveTowards(pose.swing, 0.f, 4.f * dt);
        pose.leanDeg = 0.f;
        pose.aim = moveTowards(pose.aim, 0.f, kAimSpeed * dt);
    } else {
        pose.stride = std::fmod(pose.stride + distance / strideMetres * kTwoPi, kTwoPi);
        pose.swing = moveTowards(pose.swing, std::min(1.f, speed / fullSwingSpeed), 4.f * dt);
        const float lean = std::clamp(turnRate * kLeanPerTurn * pose.swing, -maxLeanDeg, maxLeanDeg);
        pose.leanDeg = moveTowards(pose.leanDeg, lean, 60.f * dt);
        stillSeconds_ = speed < 0.05f ? stillSeconds_ + dt : 0.f;
        bool headDown = false;
        if (grazes && stillSeconds_ > grazeAfterSeconds) {
            const float cycle =
                std::fmod(stillSeconds_ - grazeAfterSeconds + grazePhase_, kGrazeCycleSeconds);
            headDown = cycle < kGrazeDownPart * kGrazeCycleSeconds;
        }
        pose.headDown = moveTowards(pose.headDown, headDown ? 1.f : 0.f, kHeadSpeed * dt);
    }
    if (health) {
        if (lastHitPoints_ >= 0.f && health->hitPoints < lastHitPoints_) pose.flinch = 1.f;
        lastHitPoints_ = health->hitPoints;
    }
    pose.flinch = std::max(0.f, pose.flinch - dt / flinchSeconds);

    if (const AI* ai = ai_.get(); ai && !dead) {
        sinceTarget_ = ai->targetVisible ? 0.f : sinceTarget_ + dt;
        const bool up = sinceTarget_ < kTargetHoldSeconds;
        pose.aim = moveTowards(pose.aim, up ? 1.f : 0.f, kAimSpeed * dt);
    }
    if (const NpcWeapon* w = weapon_.get()) {
        if (w->shotsFired > lastShots_) {
            pose.recoil = 1.f;
            pose.aim = 1.f;  // a shot is fired from the shoulder
            sinceTarget_ = 0.f;
        }
        lastShots_ = w->shotsFired;
    }
    pose.recoil = std::max(0.f, pose.recoil - dt / recoilSeconds);
    if (Appearance* rifle = heldRifle.get()) {
        // A dead man's hands let go: the rifle is a pickup of its own from then on, and falls to lie as one.
        if (dead) {
            rifle->pose = Appearance::Pose{};
        } else {
            rifle->pose.aim = pose.aim;
            rifle->pose.recoil = pose.recoil;
        }
    }
}

}  // namespace hunt::content

#include "app/hunter.h"

#include <cmath>

#include "view/camera_control.h"

namespace hunt::app {

namespace {

constexpr float kShootRange = 32.f;      // metres: closer than this with a clear line, it shoots
constexpr float kSprintDistance = 45.f;  // metres: farther than this, it runs
constexpr float kTurnRateDeg = 240.f;    // degrees per second that its swipes turn the view
constexpr float kOnMarkDeg = 0.2f;       // degrees off the aim point at which it fires
constexpr float kWalkConeDeg = 35.f;     // degrees off the path it still walks on while turning
constexpr float kWaverDeg = 0.9f;        // degrees its hands may be off on a shot, either way
constexpr float kBeyondPrey = 0.5f;      // metres: what a wavering line strikes past this short of the prey
constexpr float kCornerReach = 0.8f;     // metres from a path corner at which it heads for the next
constexpr double kReplanSeconds = 0.5;   // game seconds between path plans toward a moving prey
constexpr float kSwipeDegrees = 0.01f;   // degrees a swipe unit turns at sensitivity 1 (the look's own rule)

Vec3 bodyCentre(const GameObject& o) {
    const Collider* c = o.getComponent<Collider>();
    return o.transform().transformPoint(c ? c->center : Vec3{0.f});
}

}  // namespace

bool Hunter::resolve(PlayerKit& kit) const {
    kit = playerKit(engine_);
    return kit.control && kit.motor && kit.aim && kit.inventory;
}

void Hunter::release() {
    PlayerKit kit;
    if (!resolve(kit)) return;
    InputMap& in = *kit.input;
    in.moveX = in.moveY = 0.f;
    in.sprintHold = in.zoomHold = false;
    in.releaseFire();
}

void Hunter::drawWaver() {
    waverYaw_ = hands_.Range(-kWaverDeg, kWaverDeg);
    waverPitch_ = hands_.Range(-kWaverDeg, kWaverDeg) * 0.5f;
}

Hunter::Shot Hunter::hunt(CreatureHealth* prey) {
    PlayerKit kit;
    if (!resolve(kit)) return {};
    if (inventory_.get() != kit.inventory) {
        inventory_ = Ref<WeaponInventory>(kit.inventory);
        shotsSeen_ = kit.inventory->shotCount;
    }
    Shot fired;
    if (kit.inventory->shotCount != shotsSeen_) {
        shotsSeen_ = kit.inventory->shotCount;
        if (const WeaponHandler* w = kit.inventory->CurrentWeaponHandler.get())
            fired = {&w->lastShot, aimedAt_};
        drawWaver();
    }
    if (!prey) {
        release();
        return fired;
    }
    if (prey_.get() != prey) {
        prey_ = Ref<CreatureHealth>(prey);
        plannedAt_ = -1.0;
        drawWaver();
    }
    const float dt = engine_.time().deltaTime;
    const GameObject& target = prey->gameObject();
    const Vec3 aim = bodyCentre(target);
    const Vec3 eye = kit.control->transform().position();
    const float distance = glm::distance(eye, aim);
    InputMap& in = *kit.input;
    if (distance > kShootRange || !clearLine(kit, eye, aim, target)) {
        in.zoomHold = false;
        walkToward(kit, target.transform().position(), distance);
        return fired;
    }
    in.moveX = in.moveY = 0.f;
    in.sprintHold = false;
    in.zoomHold = true;
    const Vec3 d = aim - eye;
    const float yaw = yawOf(d) + waverYaw_;
    const float pitch = glm::degrees(std::atan2(d.y, glm::length(Vec2{d.x, d.z}))) + waverPitch_;
    turnToward(kit, yaw, pitch, dt);
    const WeaponHandler* weapon = kit.inventory->CurrentWeaponHandler.get();
    const bool onMark = std::abs(deltaAngle(kit.look->rotationX, yaw)) < kOnMarkDeg &&
                        std::abs(kit.look->rotationY - pitch) < kOnMarkDeg;
    const Vec3 v = kit.motor->velocity();
    const bool still = glm::length(Vec3{v.x, 0.f, v.z}) < 0.1f;
    if (onMark && still && kit.aim->aimAmount >= 1.f && weapon && !weapon->notReadyReason()) {
        in.pressFire();
        in.releaseFire();
        aimedAt_ = target.name();
    }
    return fired;
}

// Clear when the prey is the first thing struck along the line to its body, and nothing stands nearer than
// it along the lines as far to either side as the hands may waver: a line that grazes a rock is no line to
// shoot along.
bool Hunter::clearLine(const PlayerKit& kit, const Vec3& eye, const Vec3& aim, const GameObject& prey) {
    const WeaponHandler* weapon = kit.inventory->CurrentWeaponHandler.get();
    const LayerMask mask = weapon ? weapon->hitMask : kShotLayers;
    const float distance = glm::distance(eye, aim);
    const Vec3 side =
        glm::normalize(glm::cross(kUp, aim - eye)) * (distance * std::tan(glm::radians(kWaverDeg)));
    for (const Vec3& point : {aim, aim + side, aim - side}) {
        engine_.physics().raycastAll(eye, point - eye, distance + 1.f, mask, QueryTriggers::Ignore, hits_);
        const RaycastHit* first = firstHitPast(hits_, &kit.motor->gameObject());
        const GameObject* o = first ? first->gameObject() : nullptr;
        const bool onPrey = o && o->transform().isChildOf(prey.transform());
        if (point == aim ? !onPrey : first && !onPrey && first->distance < distance - kBeyondPrey)
            return false;
    }
    return true;
}

void Hunter::walkToward(const PlayerKit& kit, const Vec3& goal, float distance) {
    const Vec3 feet = kit.motor->transform().position();
    const double now = engine_.time().time;
    if (plannedAt_ < 0.0 || now >= plannedAt_ + kReplanSeconds) {
        plannedAt_ = now;
        engine_.navigation().findPath(feet, goal, path_);
    }
    while (!path_.empty() &&
           glm::length(Vec2{path_.front().x - feet.x, path_.front().z - feet.z}) < kCornerReach)
        path_.erase(path_.begin());
    InputMap& in = *kit.input;
    // No way there on the mesh: straight at it.
    const Vec3 next = path_.empty() ? goal : path_.front();
    const float yaw = yawOf(next - feet);
    turnToward(kit, yaw, 0.f, engine_.time().deltaTime);
    const bool facing = std::abs(deltaAngle(kit.look->rotationX, yaw)) < kWalkConeDeg;
    in.moveX = 0.f;
    in.moveY = facing ? 1.f : 0.f;
    in.sprintHold = facing && distance > kSprintDistance;
}

void Hunter::turnToward(const PlayerKit& kit, float yawDeg, float pitchDeg, float dt) {
    LookController& look = *kit.look;
    const float step = kTurnRateDeg * dt;
    const float dyaw = std::clamp(deltaAngle(look.rotationX, yawDeg), -step, step);
    const float dpitch = std::clamp(pitchDeg - look.rotationY, -step, step);
    const float perUnit = look.sensitivityAmt * kSwipeDegrees;
    // A swipe of the touch look, as a thumb would turn the view.
    if (perUnit > 0.f) {
        look.Look(dyaw / perUnit, dpitch / perUnit);
    } else {
        look.rotationX += dyaw;
        look.rotationY += dpitch;
    }
}

}  // namespace hunt::app

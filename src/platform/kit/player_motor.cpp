#include "platform/kit/player_motor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/kit/input_map.h"
#include "platform/kit/layers.h"
#include "platform/kit/player_vitals.h"

namespace hunt {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr float kMinMove = 1e-5f;          // metres: shorter moves are not swept
constexpr float kTeleportDrop = 200.f;     // metres above the target from which a teleport looks down
constexpr float kMovedByHand = 1e-3f;      // metres the body may be off from where the motor left it
constexpr float kEdgeProbeInset = 0.01f;   // metres past a slanted contact where its surface is probed
constexpr float kEdgeProbeHeight = 0.05f;  // metres above and below the contact

Vec3 flat(const Vec3& v) {
    return Vec3{v.x, 0.f, v.z};
}

Vec3 unitOrZero(const Vec3& v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : Vec3{0.f};
}

}  // namespace

void PlayerMotor::start() {
    input_ = Ref<InputMap>(getComponent<InputMap>());
    vitals_ = Ref<PlayerVitals>(getComponent<PlayerVitals>());
    // A rig that names no capsule has its first solid capsule as the body.
    for (Collider* c : gameObject().getComponents<Collider>()) {
        if (capsule) break;
        if (c->shape == Collider::Shape::Capsule && !c->isTrigger) capsule = Ref<Collider>(c);
    }
    applyStance();
}

Collider* PlayerMotor::body() const {
    Collider* c = capsule.get();
    return c && c->shape == Collider::Shape::Capsule && &c->gameObject() == &gameObject() ? c : nullptr;
}

// The capsule the motor sweeps rides `skinWidth` above the feet, so that a body at rest has its feet on the
// ground and the gap its sweeps keep stays out of sight.
CapsuleVolume PlayerMotor::volumeAt(const Vec3& feet, float height) const {
    return CapsuleVolume{feet + kUp * (height * 0.5f + skinWidth), capsuleRadius, height};
}

namespace {

template <class T>
T byStance(bool crouched, bool prone, T standing, T crouching, T lying) {
    return prone ? lying : crouched ? crouching : standing;
}

}  // namespace

float PlayerMotor::heightOf(Stance s) const {
    return byStance(s == Stance::Crouching, s == Stance::Prone, standingHeight, crouchingHeight, proneHeight);
}

float PlayerMotor::eyeHeightOf(Stance s) const {
    return byStance(s == Stance::Crouching, s == Stance::Prone, standingEyeHeight, crouchingEyeHeight,
                    proneEyeHeight);
}

// Everything a body bumps into: every layer but "ignore raycast", where lying arrows are, and the cover that
// a body pushes through.
LayerMask PlayerMotor::solidLayers() const {
    return kDefaultRaycastLayers & ~layerBit(kCoverLayer);
}

bool PlayerMotor::walkable(const Vec3& normal) const {
    return normal.y >= std::cos(glm::radians(maxSlopeDeg));
}

// The rounded bottom of the capsule meets the edge of a ledge at a slant. Walking, an edge ahead no higher
// than a step above where the walk began is a step onto what lies past it, when that is flat: a short ray
// down just past the contact tells a flat top (ground) from a steep slope (a wall). An edge behind is a drop.
bool PlayerMotor::standsOn(const RaycastHit& hit, const Vec3& feet, const Vec3& step, float startY) {
    if (walkable(hit.normal)) return true;
    const Vec3 out = unitOrZero(flat(hit.point - feet));
    if (glm::dot(out, step) <= 0.f || hit.point.y > startY + stepHeight + skinWidth) return false;
    const Vec3 from = hit.point + out * kEdgeProbeInset + kUp * kEdgeProbeHeight;
    const auto surface = engine().physics().raycast(from, -kUp, 2.f * kEdgeProbeHeight, solidLayers());
    return surface && walkable(surface->normal);
}

std::optional<RaycastHit> PlayerMotor::cast(Collider& b, const Vec3& feet, const Vec3& dir, float distance) {
    return engine().physics().capsuleCast(volumeAt(feet, capsuleHeight), dir, distance, solidLayers(), &b);
}

void PlayerMotor::update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0.f) {
        moving = false;
        return;
    }
    InputMap* in = input_.get();
    // Nothing drives a body without controls: it stands where it was put, its states as they were set.
    if (!in) {
        applyStance();
        moving = false;
        velocity_ = Vec3{0.f};
        updateLean(nullptr, nullptr, dt);
        return;
    }
    readControls(*in);
    applyStance();
    const Vec3 wish = wishVelocity(in);
    const float rate = grounded || !body() ? acceleration : airAcceleration;
    const Vec3 horizontal = moveTowards(flat(velocity_), wish, rate * dt);
    velocity_ = Vec3{horizontal.x, velocity_.y, horizontal.z};

    Transform& t = transform();
    const Vec3 before = t.position();
    if (Collider* b = body()) {
        moveBody(*b, dt);
    } else {
        t.translate(horizontal * dt);
        grounded = true;
    }
    const Vec3 after = t.position();
    moving = glm::length(flat(after - before)) > kMinMove;
    updateSprint(dt);
    updateLean(body(), in, dt);
}

// ---------------------------------------------------------------- controls

void PlayerMotor::readControls(const InputMap& in) {
    inputX = in.moveX;
    // The crouch toggle stands a crouching body up and brings a prone one to a crouch; the prone toggle goes
    // down from either and back up to standing.
    if (in.crouchDown) setStance(stance() == Stance::Crouching ? Stance::Standing : Stance::Crouching);
    if (in.proneDown) setStance(stance() == Stance::Prone ? Stance::Standing : Stance::Prone);
    // Only a standing body on the ground jumps; from a crouch or prone the press does nothing.
    jumpRequested_ = in.jumpDown && grounded && stance() == Stance::Standing && body();
    const PlayerVitals* vitals = vitals_.get();
    const bool aiming = vitals && vitals->zoomed;
    // Sprinting is the sprint control held by a standing, grounded body with stamina left, not aiming down
    // its sights; it spends stamina only while the body really runs.
    sprintActive = in.sprintHold && stance() == Stance::Standing && grounded && !aiming && !exhausted_;
}

bool PlayerMotor::setStance(Stance wanted) {
    if (wanted == stance()) return true;
    Collider* b = body();
    const float grow = heightOf(wanted) - capsuleHeight;
    // Rising needs headroom: the capsule, swept up by what it would grow, must meet nothing.
    if (b && grow > 0.f && cast(*b, transform().position(), kUp, grow + skinWidth)) return false;
    crouched = wanted == Stance::Crouching;
    prone = wanted == Stance::Prone;
    return true;
}

void PlayerMotor::applyStance() {
    const Stance s = stance();
    capsuleHeight = heightOf(s);
    midPos = eyeHeightOf(s);
    if (Collider* b = body()) {
        // The feet stay at the object's origin whatever the height.
        const Vec3 centre{0.f, capsuleHeight * 0.5f, 0.f};
        if (b->height != capsuleHeight || b->radius != capsuleRadius || b->center != centre) {
            b->height = capsuleHeight;
            b->radius = capsuleRadius;
            b->center = centre;
        }
    }
}

void PlayerMotor::updateSprint(float dt) {
    if (sprintActive && moving) {
        stamina = std::max(0.f, stamina - dt / std::max(sprintSeconds, 1e-3f));
        if (stamina <= 0.f) {
            exhausted_ = true;
            sprintActive = false;
        }
    } else {
        stamina = std::min(1.f, stamina + dt / std::max(staminaRecoverySeconds, 1e-3f));
        if (exhausted_ && stamina >= sprintResumeStamina) exhausted_ = false;
    }
}

Vec3 PlayerMotor::wishVelocity(const InputMap* in) const {
    if (!in) return Vec3{0.f};
    const Transform& t = transform();
    Vec3 dir = unitOrZero(flat(t.forward())) * in->moveY + unitOrZero(flat(t.right())) * in->moveX;
    // A diagonal is no faster than straight ahead.
    if (const float len = glm::length(dir); len > 1.f) dir /= len;
    const float speed =
        byStance(crouched, prone, sprintActive ? sprintSpeed : walkSpeed, crouchSpeed, proneSpeed);
    return dir * speed * std::clamp(groundSpeedFactor, 0.f, 1.f);
}

// ---------------------------------------------------------------- the body

float PlayerMotor::Teleport(float x, float z) {
    Transform& t = transform();
    Vec3 feet{x, t.position().y, z};
    if (Collider* b = body()) {
        const Vec3 high{x, feet.y + kTeleportDrop, z};
        if (const auto hit = cast(*b, high, -kUp, 2.f * kTeleportDrop))
            feet.y = high.y - hit->distance + skinWidth;
    }
    t.setPosition(feet);
    velocity_ = Vec3{0.f};
    lastFeet_ = feet;
    placed_ = true;
    airPeak_ = feet.y;
    land();
    return feet.y;
}

void PlayerMotor::land() {
    grounded = true;
    jumping = false;
    fallingDistance = 0.f;
    velocity_.y = 0.f;
}

void PlayerMotor::moveBody(Collider& b, float dt) {
    Transform& t = transform();
    Vec3 feet = t.position();
    // Put somewhere by hand (a level start, a teleport): the fall so far is forgotten.
    if (!placed_ || glm::length(feet - lastFeet_) > kMovedByHand) {
        placed_ = true;
        velocity_.y = 0.f;
        airPeak_ = feet.y;
        fallingDistance = 0.f;
    }
    depenetrate(b, feet);
    const Vec3 step = flat(velocity_) * dt;
    if (jumpRequested_) {
        jumpRequested_ = false;
        velocity_.y = jumpSpeed;
        jumping = true;
        grounded = false;
        airPeak_ = feet.y;
    }
    if (grounded)
        walk(b, feet, step);
    else
        fly(b, feet, step, dt);
    if (!grounded) {
        airPeak_ = std::max(airPeak_, feet.y);
        fallingDistance = airPeak_ - feet.y;
    }
    t.setPosition(feet);
    lastFeet_ = t.position();
}

void PlayerMotor::walk(Collider& b, Vec3& feet, const Vec3& step) {
    const Vec3 start = feet;
    const Contacts met = slide(b, feet, step, true);
    // Stopped by something too steep to walk up: over it, if it is a ledge no higher than a step. The same
    // move once more, risen by a step where the head has room, and back down onto the ledge's top; taken
    // when it gets further.
    if (met.wall) {
        Vec3 stepped = start;
        const auto above = cast(b, stepped, kUp, stepHeight + skinWidth);
        const float rise = above ? std::max(0.f, above->distance - skinWidth) : stepHeight;
        stepped.y += rise;
        slide(b, stepped, step, true);
        const auto top = cast(b, stepped, -kUp, rise + skinWidth);
        if (top && standsOn(*top, stepped, step, start.y) &&
            glm::length(flat(stepped - start)) > glm::length(flat(feet - start)) + kMinMove) {
            feet = stepped;
            feet.y -= top->distance - skinWidth;
            velocity_.y = 0.f;
            return;
        }
    }
    // Down onto the ground: a step down, or what a slope falls away over the frame.
    const auto below = cast(b, feet, -kUp, stepHeight + skinWidth);
    if (below && standsOn(*below, feet, step, start.y)) {
        feet.y -= below->distance - skinWidth;
        velocity_.y = 0.f;
        return;
    }
    // Off an edge: falling.
    grounded = false;
    velocity_.y = 0.f;
    airPeak_ = feet.y;
}

void PlayerMotor::fly(Collider& b, Vec3& feet, const Vec3& step, float dt) {
    const float g = engine().physics().gravity().y;
    const float vy = velocity_.y;
    velocity_.y += g * dt;
    // The exact rise or fall of the frame under constant gravity.
    const Contacts met = slide(b, feet, step + kUp * ((vy + velocity_.y) * 0.5f * dt), false);
    if (met.ceiling && velocity_.y > 0.f) velocity_.y = 0.f;
    if (velocity_.y > 0.f) return;
    const auto below = cast(b, feet, -kUp, 2.f * skinWidth);
    if (met.ground || (below && walkable(below->normal))) {
        if (below) feet.y -= std::max(0.f, below->distance - skinWidth);
        land();
    }
}

PlayerMotor::Contacts PlayerMotor::slide(Collider& b, Vec3& feet, Vec3 step, bool walking) {
    Contacts met;
    const Vec3 intended = step;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(step);
        if (length < kMinMove) break;
        const Vec3 dir = step / length;
        const auto hit = cast(b, feet, dir, length + skinWidth);
        if (!hit) {
            feet += step;
            break;
        }
        const float travel = std::max(0.f, hit->distance - skinWidth);
        feet += dir * travel;
        Vec3 n = hit->normal;
        if (walkable(n))
            met.ground = true;
        else
            met.wall = true;
        if (n.y < -0.7f) met.ceiling = true;
        // Walking, anything too steep to stand on is a wall: the body slides along it, never up it. In the
        // air such a wall, or the rounded edge of one, lifts the body no faster than it was already rising.
        if (walking && !walkable(n)) n = unitOrZero(flat(n));
        const Vec3 rest = step - dir * travel;
        step = rest - n * glm::dot(rest, n);
        if (!walkable(n)) step.y = std::min(step.y, std::max(rest.y, 0.f));
        // Into a corner: what is left would turn back, so the move ends here.
        if (glm::dot(step, intended) <= 0.f) break;
    }
    return met;
}

void PlayerMotor::depenetrate(Collider& b, Vec3& feet) {
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        engine().physics().capsuleOverlaps(volumeAt(feet, capsuleHeight), solidLayers(), &b, overlaps_);
        const auto deepest =
            std::max_element(overlaps_.begin(), overlaps_.end(),
                             [](const Overlap& a, const Overlap& c) { return a.depth < c.depth; });
        if (deepest == overlaps_.end() || deepest->depth < 1e-4f) return;
        feet += deepest->normal * (deepest->depth + 1e-3f);
    }
}

// ---------------------------------------------------------------- lean

void PlayerMotor::updateLean(Collider* b, const InputMap* in, float dt) {
    if (in) {
        // No lean while prone or running.
        const float wanted = prone || sprintActive                    ? 0.f
                             : in->leanLeftHold && !in->leanRightHold ? -1.f
                             : in->leanRightHold && !in->leanLeftHold ? 1.f
                                                                      : 0.f;
        leanAmt = moveTowards(leanAmt, wanted, leanSpeed * dt);
        float reach = leanAmt * leanDistance;
        // The head stops short of a wall beside it.
        if (b && std::abs(reach) > kMinMove) {
            const Vec3 head = transform().position() + kUp * midPos;
            const Vec3 side = transform().right() * (reach > 0.f ? 1.f : -1.f);
            const CapsuleVolume ball{head, leanHeadRadius, 2.f * leanHeadRadius};
            if (const auto hit =
                    engine().physics().capsuleCast(ball, side, std::abs(reach) + skinWidth, solidLayers(), b))
                reach = std::copysign(std::max(0.f, hit->distance - skinWidth), reach);
        }
        leanPos = reach;
    }
    if (GameObject* lean = leanObj.get(); lean && lean != &gameObject())
        lean->transform().setLocalPosition(Vec3{leanPos, midPos, 0.f});
}

}  // namespace hunt

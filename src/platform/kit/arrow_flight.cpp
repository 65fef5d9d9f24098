#include "platform/kit/arrow_flight.h"

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/rigidbody.h"
#include "platform/kit/creature_health.h"
#include "platform/kit/shot.h"
#include "platform/kit/stuck_arrow.h"
#include "platform/kit/weapon_handler.h"
#include "platform/kit/weapon_inventory.h"

namespace hunt {

namespace {
constexpr float kShaftWidth = 0.02f;  // metres
constexpr float kReachHeight = 1.f;   // metres above the archer's feet from which the pickup reach counts
constexpr float kRayLift = 0.05f;  // metres: several times the distance within which a ray misses a surface
}  // namespace

void ArrowFlight::update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0.f) return;
    switch (state) {
        case State::Flying: return fly(dt);
        case State::Stuck: {
            // Freed from a removed body, or its creature died: it lies there for the taking.
            const StuckArrow* stuck = getComponent<StuckArrow>();
            const CreatureHealth* in = stuckIn.get();
            if ((stuck && stuck->falling) || !in || in->dead()) becomePickup();
            return;
        }
        case State::Pickup: return pickUpIfNear();
    }
}

void ArrowFlight::fly(float dt) {
    Transform& t = transform();
    const Vec3 from = t.position();
    const Vec3 v0 = velocity;
    velocity += engine().physics().gravity() * dt;
    // Constant gravity over the frame: the exact chord of the arc.
    const Vec3 step = (v0 + velocity) * (0.5f * dt);
    const float reach = glm::length(step);
    if (reach <= 0.f) return;
    // A ray that starts within a centimetre of a surface does not see it, and an arrow gliding down at a few
    // degrees ends many a frame that close to the ground: its next ray would pass under the ground unseen.
    // Each frame's ray starts a little above where the tip was, so that it always comes down onto the
    // surface that the tip crosses.
    const Vec3 start = from + kUp * kRayLift;
    const Vec3 ray = from + step - start;
    engine().physics().raycastAll(start, ray, glm::length(ray), hitMask, QueryTriggers::Ignore, hits_);
    if (const RaycastHit* hit = firstHitPast(hits_, shooter.get())) {
        stick(*hit);
        return;
    }
    t.setPositionAndRotation(from + step, lookRotation(velocity));
    travelled += reach;
    if (travelled < maxDistance) return;
    if (WeaponHandler* b = bow.get()) {
        WeaponInventory* inv = b->gameObject().getComponentInParent<WeaponInventory>();
        if (ShotRecord* shot = inv ? inv->findShot(shotNumber) : nullptr)
            shot->outcome = ShotRecord::Outcome::Lost;
        if (b->lastShot.number == shotNumber) b->lastShot.outcome = ShotRecord::Outcome::Lost;
    }
    engine().destroy(gameObject());
}

void ArrowFlight::stick(const RaycastHit& hit) {
    ShotRecord result;
    CreatureHealth* creature = strike(hit, damage, source, result);
    struck = result.target;
    if (WeaponHandler* b = bow.get()) {
        WeaponInventory* inv = b->gameObject().getComponentInParent<WeaponInventory>();
        ShotRecord* shot = inv ? inv->findShot(shotNumber) : nullptr;
        for (ShotRecord* r : {shot, b->lastShot.number == shotNumber ? &b->lastShot : nullptr}) {
            if (!r) continue;
            r->outcome = result.outcome;
            r->target = result.target;
            r->part = result.part;
            r->point = result.point;
            r->damage = result.damage;
            r->killed = result.killed;
        }
        if (!creature && inv) inv->addImpact(hit, shot ? *shot : result);
    }
    Transform& t = transform();
    // The pose reads the flight direction, so it is set before velocity is cleared.
    t.setPositionAndRotation(hit.point, lookRotation(velocity));
    velocity = Vec3{0.f};
    if (Transform* into = hit.transform()) t.setParent(into, true);
    // The kit's stuck arrow: along the shaft behind the tip, solid for nothing until a removed body drops it.
    Rigidbody& body = gameObject().addComponent<Rigidbody>();
    body.isKinematic = true;
    Collider& box = gameObject().addComponent<Collider>();
    box.size = Vec3{kShaftWidth, kShaftWidth, length};
    // The arrow's origin is its tip: a length of 0.8 centres the box at z -0.4, covering -0.8 to
    // 0.
    box.center = Vec3{0.f, 0.f, -length * 0.5f};
    box.isTrigger = true;
    StuckArrow& stuck = gameObject().addComponent<StuckArrow>();
    stuck.rigidbody = Ref<Rigidbody>(body);
    stuck.boxCollider = Ref<Collider>(box);
    stuckIn = Ref<CreatureHealth>(creature);
    state = State::Stuck;
    // A world hit leaves stuckIn empty, which update() would also turn into a pickup, but a frame
    // later.
    if (!creature) becomePickup();
}

void ArrowFlight::becomePickup() {
    state = State::Pickup;
    gameObject().setTag(kPickupTag);
}

void ArrowFlight::pickUpIfNear() {
    const GameObject* archer = shooter.get();
    const Vec3 hands = archer ? archer->transform().position() + kUp * kReachHeight : Vec3{0.f};
    if (!archer || distance(hands, transform().position()) > pickupRadius) return;
    if (WeaponHandler* b = bow.get()) ++b->reserveAmmo;
    engine().destroy(gameObject());
}

}  // namespace hunt

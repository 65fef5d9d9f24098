/*
 * Runs one weapon's cycle of trigger, shot and reload. Each frame a reload that is due completes
 * first, then the scope's look is settled, and input counts only with the weapon in hand and the
 * clock running. PullTrigger applies the firing rules, spends a round and picks a direction within
 * the spread cone. Fire makes the shot itself, a ray that strikes at once or an arrow that strikes
 * later, and files its record.
 */
#include "platform/kit/weapon_handler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/appearance.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/kit/aim_zoom.h"
#include "platform/kit/arrow_flight.h"
#include "platform/kit/creature_health.h"
#include "platform/kit/input_map.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/player_vitals.h"
#include "platform/kit/weapon_inventory.h"

namespace hunt {

namespace {
// The arrow leaves a little ahead of the eye, clear of the archer's own head.
constexpr float kArrowLead = 0.3f;
// Aimed this far, the eye is at the scope: the HUD draws its picture, and the weapon is out of sight.
constexpr float kScopeUp = 0.9f;
}  // namespace

// Any of these links may come back empty, and later uses check for that: without a camera, shots
// leave from the weapon's own transform.
void WeaponHandler::start() {
    const GameObject& o = gameObject();
    input_ = Ref<InputMap>(o.getComponentInParent<InputMap>());
    view_ = Ref<Camera>(o.getComponentInParent<Camera>());
    vitals_ = Ref<PlayerVitals>(o.getComponentInParent<PlayerVitals>());
    motor_ = Ref<PlayerMotor>(o.getComponentInParent<PlayerMotor>());
    aim_ = Ref<AimZoom>(o.getComponentInParent<AimZoom>());
    inventory_ = Ref<WeaponInventory>(o.getComponentInParent<WeaponInventory>());
    sound_ = Ref<AudioSource>(o.getComponent<AudioSource>());
}

float WeaponHandler::now() const {
    return static_cast<float>(engine().time().time);
}

const WeaponInventory* WeaponHandler::inventory() const {
    // Taken up for the first time, the handler answers before its start has looked its kit up.
    if (const WeaponInventory* inv = inventory_.get()) return inv;
    return gameObject().getComponentInParent<WeaponInventory>();
}

// Without an inventory an active weapon counts as in hand; with one, it must also be the current
// handler.
bool WeaponHandler::inHand() const {
    if (!isActiveAndEnabled()) return false;
    const WeaponInventory* inv = inventory();
    return !inv || inv->CurrentWeaponHandler.get() == this;
}

void WeaponHandler::showThroughScope() {
    Appearance* look = getComponent<Appearance>();
    if (!look) return;
    const AimZoom* aim = aim_.get();
    const bool through = scope && inHand() && aim && aim->aimAmount >= kScopeUp;
    // Enabled and through being equal means the look is in the wrong state, so it is switched only
    // on a change.
    if (look->enabled() == through) look->setEnabled(!through);
}

void WeaponHandler::update() {
    // Runs ahead of the hand and pause checks, so a reload ends by game time alone, and rounds
    // gained here can be fired in the same frame.
    if (reloading && now() >= reloadEndTime) finishReload();
    showThroughScope();
    const InputMap* in = input_.get();
    // Paused, the trigger does nothing.
    if (!in || !inHand() || engine().time().deltaTime <= 0.f) return;
    // Also when it comes to hand empty: a reload cut short by putting it away starts again here.
    if (ammo <= 0 && autoReload && !reloading && reserveAmmo > 0) Reload();
    // With both pressed in one frame, reload goes first: if it starts, the trigger pull is refused
    // as "reloading".
    if (in->reloadDown) Reload();
    if (in->fireDown) PullTrigger();
}

// Put away in the middle of a reload, the rounds stay where they were.
void WeaponHandler::onDisable() {
    reloading = false;
    // The scope may have hidden the look, and only update calls showThroughScope, so it is shown
    // again here.
    if (Appearance* look = getComponent<Appearance>(); look && scope) look->setEnabled(true);
}

// The first reason that applies wins. After a switch at 10 s with a readyTimeAmt of 0.6, shots are
// refused as "raising" until 10.6 s.
const char* WeaponHandler::notReadyReason() const {
    if (!inHand()) return "not in hand";
    if (reloading) return "reloading";
    if (ammo <= 0) return "out of ammunition";
    const WeaponInventory* inv = inventory();
    if (inv && now() < inv->switchTime + readyTimeAmt) return "raising";
    if (now() < lastShotTime_ + fireRate) return "between shots";
    return nullptr;
}

const char* WeaponHandler::reloadRefusal() const {
    if (!inHand()) return "not in hand";
    if (reloading) return "reloading";
    if (ammo >= magazineSize) return "magazine full";
    if (reserveAmmo <= 0) return "no spare rounds";
    return nullptr;
}

const char* WeaponHandler::Reload() {
    if (const char* reason = reloadRefusal()) return reason;
    reloading = true;
    reloadEndTime = now() + reloadTime;
    return nullptr;
}

void WeaponHandler::finishReload() {
    reloading = false;
    // Moves what the magazine lacks, capped by the reserve: with 2 of 5 loaded and 20 spare, 3
    // rounds move and 17 stay; with 1 spare, the magazine ends at 3.
    const int rounds = std::min(magazineSize - ammo, reserveAmmo);
    ammo += rounds;
    reserveAmmo -= rounds;
}

// Stance scales the whole sum, so it comes last. With the default values, walking at 4 m/s from
// the hip gives 1.5 + 1 = 2.5 degrees, and crouching brings that to 1.875.
float WeaponHandler::spreadDeg() const {
    const AimZoom* aim = aim_.get();
    const PlayerVitals* vitals = vitals_.get();
    // Without an AimZoom the zoomed flag decides, all or nothing.
    const float aimed = aim ? aim->aimAmount : vitals && vitals->zoomed ? 1.f : 0.f;
    float cone = lerp(hipSpreadDeg, aimSpreadDeg, aimed);
    if (const PlayerMotor* m = motor_.get()) {
        const Vec3 v = m->velocity();
        // Vertical speed is left out; being off the ground is charged separately through
        // airSpreadDeg.
        const float speed = glm::length(Vec3{v.x, 0.f, v.z});
        if (m->walkSpeed > 0.f) cone += moveSpreadDeg * std::min(speed / m->walkSpeed, 2.f);
        if (!m->grounded) cone += airSpreadDeg;
        // Braced low, the hands are steadier.
        if (m->prone)
            cone *= 0.5f;
        else if (m->crouched)
            cone *= 0.75f;
    }
    return cone;
}

const char* WeaponHandler::PullTrigger() {
    if (const char* reason = notReadyReason()) return reason;
    const Camera* view = view_.get();
    const Transform& from = view ? view->transform() : transform();
    // Somewhere within the cone: a uniform point on the disc it makes one metre out.
    const Vec2 p = engine().random().insideUnitCircle() * std::tan(glm::radians(spreadDeg()));
    const Vec3 dir = glm::normalize(from.forward() + from.right() * p.x + from.up() * p.y);
    const PlayerVitals* vitals = vitals_.get();
    --ammo;
    lastShotTime_ = now();
    Fire(from.position(), dir, vitals ? DamageSource::player(vitals->gameObject()) : DamageSource{});
    // Reload refuses by itself when no spare rounds are left, so its result needs no check.
    if (ammo <= 0 && autoReload) Reload();
    return nullptr;
}

// Neither ammo nor lastShotTime_ changes here, so a direct call does not hold back the next
// trigger pull.
CreatureHealth* WeaponHandler::Fire(const Vec3& origin, const Vec3& direction, const DamageSource& source) {
    releaseTimer = now();
    shootStartTime = releaseTimer;
    if (AudioSource* s = sound_.get()) s->Play();
    ShotRecord shot;
    shot.weapon = weaponName;
    shot.time = now();
    shot.origin = origin;
    shot.direction = glm::normalize(direction);
    WeaponInventory* inv = inventory_.get();
    // Without an inventory to hand out numbers, the weapon counts on from its own last record.
    shot.number = inv ? inv->nextShotNumber() : lastShot.number + 1;
    // The shooter's own body never stops its shot.
    const PlayerVitals* vitals = vitals_.get();
    const GameObject* shooter = vitals ? &vitals->gameObject() : source.attacker.get();
    CreatureHealth* struck = nullptr;
    if (projectile == Projectile::Arrow) {
        GameObject& arrow = engine().createObject(weaponName + " Arrow " + std::to_string(shot.number));
        arrow.setLayer(kArrowLayer);
        arrow.transform().setPositionAndRotation(origin + shot.direction * kArrowLead,
                                                 lookRotation(shot.direction));
        // This call returns before the arrow strikes, so the flight is given what the hit will
        // need, including the bow and the shot number.
        ArrowFlight& flight = arrow.addComponent<ArrowFlight>();
        flight.velocity = shot.direction * projectileSpeed;
        flight.damage = damage;
        flight.maxDistance = range;
        flight.hitMask = hitMask;
        flight.source = source;
        flight.shooter = Ref<GameObject>(const_cast<GameObject*>(shooter));
        flight.bow = Ref<WeaponHandler>(*this);
        flight.shotNumber = shot.number;
        shot.outcome = ShotRecord::Outcome::InFlight;
    } else {
        engine().physics().raycastAll(origin, shot.direction, range, hitMask, QueryTriggers::Ignore, hits_);
        if (const RaycastHit* hit = firstHitPast(hits_, shooter)) {
            struck = strike(*hit, damage, source, shot);
            // strike has to run first: its null result means no creature was struck, and it fills
            // in the record passed on here.
            if (!struck && inv) inv->addImpact(*hit, shot);
        }
    }
    record(std::move(shot));
    return struck;
}

void WeaponHandler::record(ShotRecord shot) {
    // The inventory must get the record before it is moved into lastShot; the other way round it
    // would receive a moved-from one.
    if (WeaponInventory* inv = inventory_.get()) inv->addShot(shot);
    lastShot = std::move(shot);
}

}  // namespace hunt

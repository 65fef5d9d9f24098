/*
 * Gathers the player's display state from three directions. The vitals' hit event and calls to
 * NpcShot push flashes and marks into bounded lists as they happen, while refresh polls the
 * vitals, the weapon in hand and the inventory's shot records. start must have found those
 * components first; whatever it did not find stays an empty reference that refresh tests for.
 * Every entry carries a game time, and age turns that into the fraction of its life used up, which
 * decides both when expire drops it and whether the marker still shows.
 */
#include "platform/kit/kit_hud.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/kit/aim_zoom.h"
#include "platform/kit/npc_behaviour.h"
#include "platform/kit/player_vitals.h"
#include "platform/kit/weapon_handler.h"
#include "platform/kit/weapon_inventory.h"

namespace hunt {

namespace {
// The barrel's end, ahead of the eye that the player's shots leave from.
constexpr float kPlayerMuzzleLead = 0.8f;
// Aimed this far, the sights are up: the scope picture or the bow's sight replaces the crosshair.
constexpr float kSightsUp = 0.9f;
constexpr std::size_t kMarkedKept = 32;
}  // namespace

float KitHud::now() const {
    return static_cast<float>(engine().time().time);
}

// A life of zero or less counts as already over, which also avoids dividing by zero. With time 10,
// seconds 1.2 and now 10.3 the result is 0.25.
float KitHud::age(float time, float seconds, float now) {
    if (!(seconds > 0.f)) return 1.f;
    return std::clamp((now - time) / seconds, 0.f, 1.f);
}

bool KitHud::markerLive() const {
    const float seconds = marker == MarkerKind::Kill ? killMarkerSeconds : markerSeconds;
    return marker != MarkerKind::None && age(markerTime, seconds, now()) < 1.f;
}

void KitHud::start() {
    vitals_ = Ref<PlayerVitals>(gameObject().getComponentInParent<PlayerVitals>());
    aim_ = Ref<AimZoom>(gameObject().getComponentInParent<AimZoom>());
    if (PlayerVitals* v = vitals_.get()) {
        v->hitEvent.bind(*this, &KitHud::PlayerHit);
        if (GameObject* weapons = v->weaponObj.get())
            inventory_ = Ref<WeaponInventory>(weapons->getComponent<WeaponInventory>());
    }
    // Shots already counted when the display starts raise no muzzle flash.
    if (const WeaponInventory* inv = inventory_.get()) shotsSeen_ = inv->shotCount;
    hitFlashes.reserve(kMaxFlashes);
    muzzleFlashes.reserve(kMaxFlashes);
    worldMarks.reserve(kMaxWorldMarks);
    marked_.reserve(kMarkedKept);
}

template <class T>
void KitHud::expire(std::vector<T>& list, float seconds) {
    const float t = now();
    std::erase_if(list, [&](const T& f) { return age(f.time, seconds, t) >= 1.f; });
}

// The flash stays unknown, with no bearing, when there is no attacker or the player hurt
// themselves.
void KitHud::PlayerHit(const DamageSource& source) {
    HitFlash flash;
    flash.time = now();
    const PlayerVitals* v = vitals_.get();
    const GameObject* attacker = source.attacker.get();
    if (v && attacker && attacker != &v->gameObject()) {
        flash.attacker = attacker->name();
        const GameObject* weapons = v->weaponObj.get();
        const Camera* view = weapons ? weapons->getComponentInParent<Camera>() : nullptr;
        const Transform& from = view ? view->transform() : v->transform();
        const Vec3 to = attacker->transform().position() - from.position();
        // An attacker straight above or below has no horizontal direction, so the flash keeps the
        // name but no bearing.
        if (glm::length(Vec2{to.x, to.z}) > 1e-3f) {
            float bearing = yawOf(to) - yawOf(from.forward());
            // The difference of two yaws can leave the half-open range above -180 up to 180: 340
            // becomes -20, and -180 becomes 180.
            while (bearing > 180.f)
                bearing -= 360.f;
            while (bearing <= -180.f)
                bearing += 360.f;
            flash.bearingDeg = bearing;
            flash.known = true;
        }
    }
    // The oldest entry makes room, so the list never outgrows what start reserved.
    if (hitFlashes.size() >= kMaxFlashes) hitFlashes.erase(hitFlashes.begin());
    hitFlashes.push_back(std::move(flash));
}

void KitHud::NpcShot(const GameObject& shooter, Vec3 muzzle, Vec3 direction, const RaycastHit* world) {
    if (muzzleFlashes.size() >= kMaxFlashes) muzzleFlashes.erase(muzzleFlashes.begin());
    muzzleFlashes.push_back(MuzzleFlash{now(), muzzle, direction, shooter.name(), false});
    // A shot that struck nothing in the world still flashes but leaves no mark.
    if (!world) return;
    if (worldMarks.size() >= kMaxWorldMarks) worldMarks.erase(worldMarks.begin());
    const GameObject* surface = world->gameObject();
    worldMarks.push_back(WorldMark{now(), world->point, world->normal,
                                   surface ? surface->name() : std::string(), shooter.name()});
}

void KitHud::readWeapon(const WeaponHandler& w) {
    weaponName = w.weaponName;
    arrows = w.projectile == WeaponHandler::Projectile::Arrow;
    ammo = w.ammo;
    magazineSize = w.magazineSize;
    spare = w.reserveAmmo;
    zoomFov = w.zoomFov;
    arrowDrawn = arrows && w.ammo > 0 && !w.reloading;
    // The reason is matched by its text, so these literals must stay equal to the handler's
    // wording; any other reason shows as None.
    const char* reason = w.notReadyReason();
    const float t = now();
    readySeconds = 0.f;
    const WeaponInventory* inv = inventory_.get();
    if (!reason) {
        readiness = Readiness::Ready;
    } else if (std::string_view(reason) == "reloading") {
        readiness = Readiness::Reloading;
        readySeconds = std::max(w.reloadEndTime - t, 0.f);
    } else if (std::string_view(reason) == "raising") {
        readiness = Readiness::Raising;
        // A raise begun at 20 with a ready time of 0.6 has 0.4 seconds left at 20.2.
        readySeconds = inv ? std::max(inv->switchTime + w.readyTimeAmt - t, 0.f) : 0.f;
    } else if (std::string_view(reason) == "between shots") {
        readiness = Readiness::BetweenShots;
        readySeconds = std::max(w.releaseTimer + w.fireRate - t, 0.f);
    } else if (std::string_view(reason) == "out of ammunition") {
        readiness = Readiness::Empty;
    } else {
        readiness = Readiness::None;
    }
}

void KitHud::readShots(const WeaponInventory& inv) {
    const WeaponHandler* held = inv.CurrentWeaponHandler.get();
    for (const ShotRecord& s : inv.shots) {
        // Comparing with the last count seen gives each shot one flash, however often refresh runs
        // in a frame.
        if (s.number > shotsSeen_) {
            // At the barrel's end in the hands, not on the line of sight through the crosshair.
            const Vec3 barrel = held ? held->transform().position() : s.origin;
            if (muzzleFlashes.size() >= kMaxFlashes) muzzleFlashes.erase(muzzleFlashes.begin());
            muzzleFlashes.push_back(
                MuzzleFlash{s.time, barrel + s.direction * kPlayerMuzzleLead, s.direction, s.weapon, true});
        }
        // A marker once the shot (a ray at once, an arrow when it lands) has hurt a creature.
        if (s.outcome != ShotRecord::Outcome::Creature || !(s.damage > 0.f)) continue;
        // shotsSeen_ cannot guard markers, because an arrow's record turns into a creature hit
        // only after its shot was counted. The shot's number is remembered instead.
        if (std::find(marked_.begin(), marked_.end(), s.number) != marked_.end()) continue;
        // A number forgotten here while its record is still listed would raise its marker again,
        // so kMarkedKept must cover the listed shots that hurt.
        if (marked_.size() >= kMarkedKept) marked_.erase(marked_.begin());
        marked_.push_back(s.number);
        marker = s.killed ? MarkerKind::Kill : MarkerKind::Hit;
        // Timed from now rather than from the shot, or a long arrow flight would use up the marker
        // before it showed.
        markerTime = now();
        markerTarget = s.target;
    }
    shotsSeen_ = inv.shotCount;
}

void KitHud::update() {
    refresh();
}

void KitHud::refresh() {
    PlayerVitals* v = vitals_.get();
    const WeaponInventory* inv = inventory_.get();
    const WeaponHandler* w = inv ? inv->CurrentWeaponHandler.get() : nullptr;
    active = v && v->isActiveAndEnabled();
    if (v) {
        health = std::max(v->hitPoints, 0.f);
        maxHealth = v->maximumHitPoints;
    }
    if (inv) readShots(*inv);
    if (w) {
        readWeapon(*w);
    } else {
        weaponName.clear();
        readiness = Readiness::None;
        arrowDrawn = false;
    }
    const AimZoom* aim = aim_.get();
    aimAmount = aim ? aim->aimAmount : 0.f;
    // Relies on readWeapon having just set arrows for the weapon in hand.
    sight = !w || aimAmount < kSightsUp ? Sight::Crosshair
            : arrows                    ? Sight::BowSight
            : w->scope                  ? Sight::Scope
                                        : Sight::Crosshair;
    const NpcBehaviour* npc = v && active ? v->UseTarget() : nullptr;
    useTarget = npc ? npc->gameObject().name() : std::string();
    // Expiry comes after readShots, so a flash added late from an old record goes in the same
    // pass.
    expire(hitFlashes, hitFlashSeconds);
    expire(muzzleFlashes, muzzleFlashSeconds);
    expire(worldMarks, worldMarkSeconds);
}

}  // namespace hunt

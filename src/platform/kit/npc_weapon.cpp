/*
 * Fires an NPC's shots as rays and deals their damage. Fire checks the reload and the interval,
 * stores the target and both eye heights, takes the first shot itself and leaves the rest to the
 * Burst coroutine, which aims from that stored state at wherever the target is by then. Both shoot
 * through fireOnce, which handles the magazine, the ray and the counts but checks no timing, so
 * its callers must.
 */
#include "platform/kit/npc_weapon.h"

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/kit/creature_health.h"
#include "platform/kit/damage_source.h"
#include "platform/kit/kit_hud.h"
#include "platform/kit/player_vitals.h"

namespace hunt {

namespace {

// A shot aimed at a point inside the target's body reaches a little past it, so that it enters the body's
// collider however the point lies in it.
constexpr float kReachPastAim = 0.5f;
// The gun's muzzle, ahead of the eye the shot is aimed from.
constexpr float kMuzzleLead = 0.6f;

// Climbs the parents from `t`, so a collider nested anywhere under `root` counts, as does `root`
// itself.
bool isPartOf(const Transform* t, const GameObject& root) {
    for (; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

}  // namespace

bool NpcWeapon::reloading() const {
    return engine().time().time < reloadedAt_;
}

bool NpcWeapon::Fire(float eyeHeight, GameObject* target, float targetEyeHeight) {
    if (!target) return false;
    const double now = engine().time().time;
    // lastShotTime_ starts at 0, so without the shotsFired test a weapon with a 5-second interval
    // would refuse to fire during the first 5 seconds of game time.
    if (reloading() || (shotsFired > 0 && now < lastShotTime_ + fireRate)) return false;
    target_ = Ref<GameObject>(*target);
    eyeHeight_ = eyeHeight;
    targetEyeHeight_ = targetEyeHeight;
    if (!fireOnce()) return false;
    if (burstShots > 1) startCoroutine(Burst(burstShots - 1));
    return true;
}

bool NpcWeapon::targetAlive() const {
    const GameObject* t = target_.get();
    if (!t || !t->activeInHierarchy()) return false;
    if (const CreatureHealth* own = getComponent<CreatureHealth>(); own && own->dead()) return false;
    if (const PlayerVitals* player = t->getComponentInParent<PlayerVitals>()) return player->hitPoints > 0.f;
    if (const CreatureHealth* health = t->getComponentInParent<CreatureHealth>()) return !health->dead();
    // A target without health of either kind counts as alive while it is active.
    return true;
}

Coroutine NpcWeapon::Burst(int shots) {
    for (int i = 0; i < shots; ++i) {
        co_await WaitForSeconds{fireRate};
        // A reload begun mid-burst drops the remaining shots: with a magazine of 5 and bursts of
        // 3, the second order fires two and stops if the reload outlasts the interval.
        if (!targetAlive() || reloading() || !fireOnce()) co_return;
    }
}

bool NpcWeapon::fireOnce() {
    GameObject* target = target_.get();
    if (!target) return false;
    if (magazineSize > 0) {
        if (inMagazine_ < 0) inMagazine_ = magazineSize;
        if (inMagazine_ == 0) return false;
    }
    const double now = engine().time().time;
    lastShotTime_ = now;
    ++shotsFired;
    if (magazineSize > 0 && --inMagazine_ == 0) {
        reloadedAt_ = now + reloadTime;
        // Refilled at once, while reloadedAt_ holds fire until the reload ends: from 3 the count
        // goes 2, 1, then back to 3.
        inMagazine_ = magazineSize;
    }

    const Transform& me = transform();
    const Vec3 eye = me.position() + me.up() * eyeHeight_;
    const Vec3 aim = target->transform().position() + target->transform().up() * targetEyeHeight_;
    const float d = glm::distance(eye, aim);
    lastHit.reset();
    // The two eye points coincide, so there is no direction to divide out; the shot is still
    // spent.
    if (d <= 1e-5f) return true;
    const Vec3 dir = (aim - eye) / d;
    // With a range of 100, an aim point 20 m away gives a ray of 20.5 m, and one 99.8 m away is
    // cut to 100.
    engine().physics().raycastAll(eye, dir, std::min(range, d + kReachPastAim), kDefaultRaycastLayers,
                                  QueryTriggers::Ignore, hits_);
    // Set when the shot strikes something without health. It points into hits_, so it must be used
    // before the next shot refills that.
    const RaycastHit* world = nullptr;
    for (const RaycastHit& hit : hits_) {
        const Transform* ht = hit.transform();
        if (!ht || isPartOf(ht, gameObject())) continue;  // its own body and gun
        GameObject& struck = ht->gameObject();
        lastHit = Ref<GameObject>(struck);
        const DamageSource source = DamageSource::npc(gameObject());
        if (PlayerVitals* player = struck.getComponentInParent<PlayerVitals>()) {
            player->ApplyDamage(damage, source);
            ++hitsLanded;
        } else if (CreatureHealth* health = struck.getComponentInParent<CreatureHealth>()) {
            // A dead creature still stops the shot and is kept in lastHit, but adds nothing to
            // hitsLanded.
            if (!health->dead()) {
                health->ApplyDamage(damage, source);
                ++hitsLanded;
            }
        } else {
            world = &hit;
        }
        break;
    }
    // The player sees every shot's flash, and where it struck the world.
    if (KitHud* hud = KitHud::Instance.get()) hud->NpcShot(gameObject(), eye + dir * kMuzzleLead, dir, world);
    return true;
}

}  // namespace hunt

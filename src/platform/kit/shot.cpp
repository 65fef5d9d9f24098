/*
 * Decides which hit stops a shot and what that hit does. Fire passes its ray's hits through
 * firstHitPast, then gives the chosen one to strike, which completes a record whose weapon, time
 * and origin are already set.
 */
#include "platform/kit/shot.h"

#include "platform/engine/collider.h"
#include "platform/engine/game_object.h"
#include "platform/kit/creature_health.h"
#include "platform/kit/hit_box.h"

namespace hunt {

const RaycastHit* firstHitPast(const std::vector<RaycastHit>& hits, const GameObject* shooter) {
    for (const RaycastHit& h : hits) {
        const GameObject* o = h.gameObject();
        if (!o) continue;
        if (shooter && o->transform().isChildOf(shooter->transform())) continue;
        // Points into `hits`, so it holds only while that vector is unchanged. The list's own
        // order decides which hit counts as first.
        return &h;
    }
    return nullptr;
}

CreatureHealth* strike(const RaycastHit& hit, float damage, const DamageSource& source, ShotRecord& record) {
    GameObject* o = hit.gameObject();
    record.point = hit.point;
    record.target = o ? o->name() : std::string();
    CreatureHealth* health = o ? o->getComponentInParent<CreatureHealth>() : nullptr;
    if (!health) {
        record.outcome = ShotRecord::Outcome::Impact;
        return nullptr;
    }
    const HitBox* box = o->getComponent<HitBox>();
    record.outcome = ShotRecord::Outcome::Creature;
    record.target = health->gameObject().name();
    record.part = box ? box->part : "body";
    // Damage stays 0 and killed false, but the non-null return keeps the caller from adding an
    // impact.
    if (health->dead()) return health;  // a carcass takes no more
    // With damage 100, a box multiplier of 2 deals 200; without a hit box it deals 100.
    const float dealt = damage * (box ? box->damageMultiplier : 1.f);
    record.damage = dealt;
    record.killed = health->ApplyDamage(dealt, source);
    return health;
}

}  // namespace hunt

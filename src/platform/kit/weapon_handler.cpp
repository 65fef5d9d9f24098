#include "platform/kit/weapon_handler.h"

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/kit/creature_health.h"

namespace hunt {

CreatureHealth* WeaponHandler::Fire(const Vec3& origin, const Vec3& direction, const DamageSource& source) {
    releaseTimer = static_cast<float>(engine().time().time);
    shootStartTime = releaseTimer;
    const auto hit = engine().physics().raycast(origin, direction, range);
    if (!hit) return nullptr;
    GameObject* o = hit->gameObject();
    CreatureHealth* health = o ? o->getComponentInParent<CreatureHealth>() : nullptr;
    if (health) health->ApplyDamage(damage, source);
    return health;
}

}  // namespace hunt

/*
 * Sets the dead flag before raising the death event, so hits from its listeners change nothing.
 */
#include "platform/kit/creature_health.h"

namespace hunt {

bool CreatureHealth::ApplyDamage(float damage, const DamageSource& source) {
    if (dead_) return false;
    hitPoints -= damage;
    hitEvent.invoke(source);
    if (hitPoints > 0.f) return false;
    dead_ = true;
    dieEvent.invoke();
    return true;
}

}  // namespace hunt

#pragma once
// The first-person kit's weapon handler: one of the player's weapons, on its own object under the weapon
// object. It keeps the weapon's timing (how long it takes to be ready, melee and release timers), whether its
// scope drops a third-person view to first person, and what a shot does: a ray along the view that damages
// the first creature it hits.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/kit/damage_source.h"

namespace hunt {

class CreatureHealth;

class WeaponHandler : public Component {
  public:
    std::string weaponName = "Rifle";
    float damage = 100.f;          // hit points per shot
    float range = 250.f;           // metres
    float readyTimeAmt = 0.6f;     // seconds after a switch before the weapon can aim
    float meleeSwingDelay = 0.f;   // seconds of the melee swing under way (0: none)
    float releaseTimer = 0.f;      // game time of the last shot's release
    bool fpZoomForTp = false;      // its scope looks through the first-person view
    float shootStartTime = -10.f;  // game time at which the last shot started; NPCs listen for it
    bool silentShots = false;      // a suppressed or silent weapon: NPCs never hear its shots

    // A shot from `origin` along `direction`: the first creature hit takes `damage` from `source`. Returns
    // the creature hit (alive or dead after the hit), or null.
    CreatureHealth* Fire(const Vec3& origin, const Vec3& direction, const DamageSource& source = {});
};

}  // namespace hunt

#pragma once
// The first-person kit's NPC weapon: an NPC's gun or bite. The behaviour decides when to fire and at whom;
// the weapon fires a ray from the shooter's eye at the target's eye point and damages the first thing the
// ray meets through the kit's health roles (the player's vitals, a creature's health), naming the shooter
// as the attacker. A wall in the way takes the shot, and so does anybody standing in the line of fire.
//
// It refuses to fire while reloading or within its fire-rate interval, and a burst (more than one shot per
// order) goes on by itself at the fire rate while its target lives and the shooter does.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/ref.h"

namespace hunt {

class NpcWeapon : public Component {
  public:
    float damage = 10.f;     // hit points per shot
    float range = 100.f;     // metres
    float fireRate = 0.f;    // seconds between shots; 0: every request fires
    int burstShots = 1;      // shots per fire order
    int magazineSize = 0;    // shots before a reload; 0: never reloads
    float reloadTime = 2.f;  // seconds

    int shotsFired = 0;
    int hitsLanded = 0;       // shots that damaged somebody
    Ref<GameObject> lastHit;  // what the last shot met (a wall, a creature, the player); empty: nothing

    // Fires at `target`, aiming from `eyeHeight` above the shooter at `targetEyeHeight` above the target.
    // Returns false when the weapon refused (reloading, within its interval, no target).
    bool Fire(float eyeHeight, GameObject* target, float targetEyeHeight);
    bool reloading() const;

  private:
    bool fireOnce();
    bool targetAlive() const;
    Coroutine Burst(int shots);

    Ref<GameObject> target_;
    std::vector<RaycastHit> hits_;  // reused from shot to shot
    float eyeHeight_ = 0.f;
    float targetEyeHeight_ = 0.f;
    double lastShotTime_ = 0.0;
    double reloadedAt_ = 0.0;
    int inMagazine_ = -1;  // -1: not loaded yet (a full magazine on the first shot)
};

}  // namespace hunt

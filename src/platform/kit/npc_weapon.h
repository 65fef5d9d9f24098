#pragma once
// The first-person kit's NPC weapon: an NPC's gun or bite. The behaviour component aims and decides when to
// fire; the weapon only counts its shots here, since headless there is no projectile to show. Its fire-rate
// interval keeps shots apart however often the behaviour asks.

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace hunt {

class NpcWeapon : public Component {
  public:
    float fireRate = 0.f;  // seconds between shots; 0: every request fires
    int shotsFired = 0;

    void Fire() {
        const double now = engine().time().time;
        if (shotsFired > 0 && now < lastShotTime_ + fireRate) return;
        lastShotTime_ = now;
        ++shotsFired;
    }

  private:
    double lastShotTime_ = 0.0;
};

}  // namespace hunt

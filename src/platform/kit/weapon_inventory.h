#pragma once
// The first-person kit's weapon inventory, on the weapon object: the player's weapons and the one in hand.
// Selecting a weapon shows its object alone and stamps the switch time, from which the weapon's ready time
// counts.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/kit/weapon_handler.h"

namespace hunt {

class WeaponInventory : public Component {
  public:
    std::vector<Ref<WeaponHandler>> weapons;  // in selection order
    int currentWeapon = 0;                    // index into `weapons`
    Ref<WeaponHandler> CurrentWeaponHandler;  // the weapon in hand; empty with no weapons
    float switchTime = 0.f;                   // game time of the last switch
    bool offhandThrowActive = false;          // a grenade is being thrown with the other hand

    // Puts weapon `index` in hand; an index outside the list changes nothing and returns false.
    bool SelectWeapon(int index);

  protected:
    void start() override;
};

}  // namespace hunt

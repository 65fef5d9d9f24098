#include "platform/kit/weapon_inventory.h"

#include "platform/engine/engine.h"

namespace hunt {

void WeaponInventory::start() {
    if (!CurrentWeaponHandler && !weapons.empty()) {
        const int index = currentWeapon;
        // The scene's choice stands, without counting as a switch.
        if (index >= 0 && index < static_cast<int>(weapons.size())) CurrentWeaponHandler = weapons[index];
    }
}

bool WeaponInventory::SelectWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(weapons.size())) return false;
    currentWeapon = index;
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
        if (WeaponHandler* w = weapons[i].get()) w->gameObject().setActive(i == index);
    }
    CurrentWeaponHandler = weapons[index];
    switchTime = static_cast<float>(engine().time().time);
    return true;
}

}  // namespace hunt

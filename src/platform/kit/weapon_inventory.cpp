/*
 * Keeps one listed weapon active and holds bounded histories of shots and impacts. Handlers take a
 * number from nextShotNumber, then add the finished record, and the count keeps rising after old
 * records are dropped.
 */
#include "platform/kit/weapon_inventory.h"

#include "platform/engine/engine.h"

namespace hunt {

void WeaponInventory::start() {
    if (!CurrentWeaponHandler && !weapons.empty()) {
        // An index out of range leaves the hand empty.
        const int index = currentWeapon;
        // The scene's choice stands, without counting as a switch.
        if (index >= 0 && index < static_cast<int>(weapons.size())) CurrentWeaponHandler = weapons[index];
    }
    shots.reserve(kShotHistory);
    impacts.reserve(kImpactHistory);
}

bool WeaponInventory::SelectWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(weapons.size())) return false;
    currentWeapon = index;
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
        // Empty entries are skipped. Deactivating a weapon also cancels its reload through its
        // onDisable.
        if (WeaponHandler* w = weapons[i].get()) w->gameObject().setActive(i == index);
    }
    CurrentWeaponHandler = weapons[index];
    // Selecting the weapon already in hand stamps the time too, so its ready time starts over.
    switchTime = static_cast<float>(engine().time().time);
    return true;
}

void WeaponInventory::addShot(const ShotRecord& shot) {
    // Erasing shifts the remaining records, so a pointer from findShot must not be kept across
    // this call.
    if (shots.size() >= kShotHistory) shots.erase(shots.begin());
    shots.push_back(shot);
}

ShotRecord* WeaponInventory::findShot(int number) {
    for (ShotRecord& s : shots)
        if (s.number == number) return &s;
    return nullptr;
}

void WeaponInventory::addImpact(const RaycastHit& hit, const ShotRecord& shot) {
    if (impacts.size() >= kImpactHistory) impacts.erase(impacts.begin());
    const GameObject* o = hit.gameObject();
    impacts.push_back(
        Impact{hit.point, hit.normal, o ? o->name() : std::string(), shot.weapon, shot.time, shot.number});
}

}  // namespace hunt

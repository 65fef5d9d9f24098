/*
 * Shows one weapon from a list by switching the objects' active flags, with currentWeaponIndex as
 * the shared state. Start-up runs EquipWeapon and then UpdateWeapon, which also seats the weapon
 * and resets the camera; SwitchWeapon runs EquipWeapon alone, so poses and field of view stay as
 * they are.
 */
#include "view/weapon_manager.h"

#include <string>

namespace hunt {

namespace {
constexpr float kWeaponCameraFieldOfViewDeg = 60.f;
}

void WeaponManager::start() {
    // An empty list or a start index outside it is a scene error: say so once, show nothing, and let
    // SwitchWeapon bring the first weapon up if there is one.
    if (currentWeaponIndex < 0 || currentWeaponIndex >= static_cast<int>(weapons.size())) {
        Log::warning("WeaponManager: no weapon at index " + std::to_string(currentWeaponIndex) + " of " +
                     std::to_string(weapons.size()) + "; no weapon is shown.");
    }
    EquipWeapon(currentWeaponIndex);
    UpdateWeapon();
}

// Leaves currentWeaponIndex alone, so the caller must set it. An index matching no entry hides
// every weapon; an empty reference is skipped but keeps its slot.
void WeaponManager::EquipWeapon(int index) {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (GameObject* w = weapons[i].get()) w->setActive(static_cast<int>(i) == index);
    }
}

void WeaponManager::UpdateWeapon() {
    for (const Ref<GameObject>& ref : weapons) {
        if (GameObject* w = ref.get()) w->setActive(false);
    }
    if (currentWeaponIndex >= 0 && currentWeaponIndex < static_cast<int>(weapons.size())) {
        if (GameObject* w = weapons[currentWeaponIndex].get()) {
            w->setActive(true);
            w->transform().setLocalPosition(Vec3{0.f});
            w->transform().setLocalRotation(identityRotation());
        }
    }
    ResetWeaponCamera();
}

void WeaponManager::ResetWeaponCamera() {
    Camera* camera = weaponCamera.get();
    if (!camera) return;
    camera->fieldOfView = kWeaponCameraFieldOfViewDeg;
    camera->transform().setLocalPosition(Vec3{0.f});
    camera->transform().setLocalRotation(identityRotation());
}

void WeaponManager::SwitchWeapon() {
    currentWeaponIndex += 1;
    // With three weapons the index runs 0, 1, 2, 0. An empty list also gives 0, and EquipWeapon
    // then has nothing to show.
    if (currentWeaponIndex >= static_cast<int>(weapons.size())) currentWeaponIndex = 0;
    EquipWeapon(currentWeaponIndex);
}

}  // namespace hunt

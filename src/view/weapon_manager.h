#pragma once
// A simple weapon selector over a list of weapon objects: it shows exactly one of them, seats it at its
// parent's origin and resets the weapon camera (the separate camera that draws the held weapon).
// `SwitchWeapon` is for scene content such as a button; it only changes which weapon shows.

#include <vector>

#include "platform/engine.h"

namespace hunt {

class WeaponManager : public Component {
  public:
    Ref<Camera> weaponCamera;              // optional
    std::vector<Ref<GameObject>> weapons;  // in switching order
    int currentWeaponIndex = 0;            // the weapon shown at start

    void EquipWeapon(int index);
    void UpdateWeapon();
    void ResetWeaponCamera();
    void SwitchWeapon();

  protected:
    void start() override;
};

}  // namespace hunt

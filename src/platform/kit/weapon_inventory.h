#pragma once
// The first-person kit's weapon inventory, on the weapon object: the player's weapons and the one in hand.
// Selecting a weapon shows its object alone and stamps the switch time, from which the weapon's ready time
// counts.
//
// It also keeps what the player's shots did, for scripts to list and a renderer to draw: the latest shots
// (`shots`, oldest first, at most kShotHistory) and the marks they left on the world (`impacts`, at most
// kImpactHistory); the oldest go first.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/kit/shot.h"
#include "platform/kit/weapon_handler.h"

namespace hunt {

class WeaponInventory : public Component {
  public:
    static constexpr std::size_t kShotHistory = 16;
    static constexpr std::size_t kImpactHistory = 64;

    std::vector<Ref<WeaponHandler>> weapons;  // in selection order
    int currentWeapon = 0;                    // index into `weapons`
    Ref<WeaponHandler> CurrentWeaponHandler;  // the weapon in hand; empty with no weapons
    float switchTime = 0.f;                   // game time of the last switch
    bool offhandThrowActive = false;          // a grenade is being thrown with the other hand
    std::vector<ShotRecord> shots;
    std::vector<Impact> impacts;
    int shotCount = 0;  // shots fired since the level started

    // Puts weapon `index` in hand; an index outside the list changes nothing and returns false.
    bool SelectWeapon(int index);

    int nextShotNumber() { return ++shotCount; }
    void addShot(const ShotRecord& shot);
    // The record of shot `number` while it is still kept, or null (an arrow landing fills in its own).
    ShotRecord* findShot(int number);
    void addImpact(const RaycastHit& hit, const ShotRecord& shot);

  protected:
    void start() override;
};

}  // namespace hunt

#pragma once
// The first-person kit's player vitals: the player's hit points (the level controller watches them), whether
// the player aims down sights, and the player's weapon object (the camera and the NPCs find it here).

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_event.h"
#include "platform/kit/damage_source.h"

namespace hunt {

class PlayerVitals : public Component {
  public:
    float hitPoints = 100.f;
    float maximumHitPoints = 100.f;
    bool zoomed = false;          // aiming down sights
    bool detachFromRoot = false;  // the player object was taken out of its root object at start
    Ref<GameObject> weaponObj;    // carries the WeaponInventory and the WeaponSway

    SceneEvent<const DamageSource&> hitEvent;  // every hit, after the hit points dropped

    void ApplyDamage(float damage, const DamageSource& source = {}) {
        hitPoints -= damage;
        hitEvent.invoke(source);
    }
};

}  // namespace hunt

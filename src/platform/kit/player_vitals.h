#pragma once
// The first-person kit's player vitals: the player's hit points (the level controller watches them), whether
// the player aims down sights, and the player's weapon object (the camera and the NPCs find it here).
//
// It also answers the player's use command (the InputMap's use press): the NPC whose body the view looks at,
// within `useReach`, hears CommandNPC. Only what the view sees first counts: an NPC behind a rock or behind
// another is out of reach.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_event.h"
#include "platform/kit/damage_source.h"

namespace hunt {

class InputMap;
class NpcBehaviour;

class PlayerVitals : public Component {
  public:
    float hitPoints = 100.f;
    float maximumHitPoints = 100.f;
    bool zoomed = false;          // aiming down sights
    bool detachFromRoot = false;  // the player object was taken out of its root object at start
    Ref<GameObject> weaponObj;    // carries the WeaponInventory and the WeaponSway
    float useReach = 3.f;         // metres from the eye within which the use command reaches an NPC

    SceneEvent<const DamageSource&> hitEvent;  // every hit, after the hit points dropped
    DamageSource lastHit;                      // who dealt the latest hit
    Vec3 lastHitFrom{0.f};                     // where that attacker stood when it hit (world)
    float lastHitTime = -1000.f;               // game time of the latest hit

    void ApplyDamage(float damage, const DamageSource& source = {});
    // The live NPC that a use press would reach now, or null.
    NpcBehaviour* UseTarget();

  protected:
    void update() override;

  private:
    std::vector<RaycastHit> hits_;
};

}  // namespace hunt

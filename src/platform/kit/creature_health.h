#pragma once
// The first-person kit's creature health: an NPC's or animal's hit points and its death event.
//
// Every hit on a live creature raises the hit event, after its hit points have dropped, with who dealt it;
// the death event then fires once, on the hit that takes the hit points to 0 or below. Later hits on the
// dead creature change nothing. Scene content binds the death event (a prey's death to the level's kill
// count); an NPC's behaviour listens to both.

#include "platform/engine/component.h"
#include "platform/engine/scene_event.h"
#include "platform/kit/damage_source.h"

namespace hunt {

class CreatureHealth : public Component {
  public:
    float hitPoints = 100.f;
    SceneEvent<const DamageSource&> hitEvent;
    SceneEvent<> dieEvent;

    bool dead() const { return dead_; }
    // Applies a hit; returns true when this hit killed the creature.
    bool ApplyDamage(float damage, const DamageSource& source = {});
    void Kill(const DamageSource& source = {}) { ApplyDamage(hitPoints > 0.f ? hitPoints : 0.f, source); }

  private:
    bool dead_ = false;
};

}  // namespace hunt

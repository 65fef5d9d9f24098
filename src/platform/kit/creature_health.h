#pragma once
// The first-person kit's creature health: an NPC's or animal's hit points and its death event.
//
// The death event fires once, on the hit that takes the hit points to 0 or below; later hits on the dead
// creature change nothing. Scene content binds the event (a prey's death to the level's kill count).

#include "platform/engine/component.h"
#include "platform/engine/scene_event.h"

namespace hunt {

class CreatureHealth : public Component {
  public:
    float hitPoints = 100.f;
    SceneEvent<> dieEvent;

    bool dead() const { return dead_; }
    // Applies a hit; returns true when this hit killed the creature.
    bool ApplyDamage(float damage);
    void Kill() { ApplyDamage(hitPoints > 0.f ? hitPoints : 0.f); }

  private:
    bool dead_ = false;
};

}  // namespace hunt

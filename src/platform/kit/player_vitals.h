#pragma once
// The first-person kit's player vitals: the player's hit points. The level controller watches them.

#include "platform/engine/component.h"

namespace hunt {

class PlayerVitals : public Component {
  public:
    float hitPoints = 100.f;
    float maximumHitPoints = 100.f;

    void ApplyDamage(float damage) { hitPoints -= damage; }
};

}  // namespace hunt

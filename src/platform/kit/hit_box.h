#pragma once
// A part of a creature that a shot can strike, on the collider of that part: the head takes more than the
// body. A creature's collider without a hit box counts as its body.

#include <string>

#include "platform/engine/component.h"

namespace hunt {

class HitBox : public Component {
  public:
    std::string part = "body";     // named in the shot records
    float damageMultiplier = 1.f;  // times the weapon's damage
};

}  // namespace hunt

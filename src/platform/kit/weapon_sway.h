#pragma once
// The first-person kit's weapon sway, on the weapon object: the held weapon's lag behind the view. The camera
// controller switches it off in third person and clears its offsets when it comes back.

#include "platform/engine/component.h"

namespace hunt {

class WeaponSway : public Component {
  public:
    float localSide = 0.f;   // sideways lag, metres
    float localRaise = 0.f;  // upward lag, metres
};

}  // namespace hunt

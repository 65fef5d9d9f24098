#pragma once
// The first-person kit's look controller: how fast the view turns for a given swipe.

#include "platform/engine/component.h"

namespace hunt {

class LookController : public Component {
  public:
    float sensitivity = 14.f;     // the player's chosen look speed
    float sensitivityAmt = 14.f;  // the speed the look code applies
};

}  // namespace hunt

#pragma once
// The first-person kit's player avatar: the body seen in third person. It records when the view last came
// back to first person, so the body can hide once the camera is inside the head.

#include "platform/engine/component.h"

namespace hunt {

class PlayerAvatar : public Component {
  public:
    float tpswitchTime = 0.f;  // game time of the last return to first person
};

}  // namespace hunt

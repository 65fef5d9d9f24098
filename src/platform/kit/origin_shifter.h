#pragma once
// The first-person kit's origin shifter, on the player (optional): re-centres a large world on the player and
// records when it last did, so smoothed followers can jump with the world instead of sweeping across it.

#include "platform/engine/component.h"

namespace hunt {

class OriginShifter : public Component {
  public:
    float lastShiftTime = -1000.f;  // game time of the last re-centring; long ago by default
};

}  // namespace hunt

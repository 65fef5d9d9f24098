#pragma once
// Sets a grazing animal's idle clip looping when it starts; the idle then runs until something else plays.

#include <string>

#include "platform/engine.h"

namespace hunt {

class SheepAnimationBehavior : public Component {
  public:
    Ref<Animation> sheepAnimation;           // the animation on this object, found at start
    std::string idleAnimationName = "Idle";  // the idle clip's name

  protected:
    void start() override;
};

}  // namespace hunt

#pragma once
// Turns the sky slowly: the scene's skybox material's "_Rotation" follows game time, so the sky's angle
// depends only on the clock and stands still while the game is paused.

#include "platform/engine.h"

namespace hunt {

class SkyboxRotation : public Component {
  public:
    float rotationSpeed = 1.f;  // degrees per second of game time

  protected:
    void update() override;
};

}  // namespace hunt

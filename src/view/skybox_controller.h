#pragma once
// Applies a level's sky, fog and ambient light to the scene's render settings when it starts, and keeps the
// fog and ambient values applied every frame, so changes made while the level runs show on the next frame.
// The fog switch and the sky itself are applied at start only.

#include <memory>

#include "platform/engine.h"

namespace hunt {

class SkyboxController : public Component {
  public:
    std::shared_ptr<Material> skyboxMaterial;  // optional
    bool enableFog = true;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    Color ambientLightColor{1.f, 1.f, 1.f, 1.f};
    float ambientIntensity = 1.f;

  protected:
    void start() override;
    void update() override;

  private:
    void applyFogAndAmbient();
};

}  // namespace hunt

#pragma once
// The look-sensitivity slider: spans sensitivities 2 to 50 over the slider's 0 to 1. Not stored.

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {

class SensitivityController : public Component {
  public:
    Ref<Slider> sensitivitySlider;
    Ref<GameObject> player;
    Ref<LookController> lookController;  // found on the player at start

    static constexpr float kMinSensitivity = 2.f;
    static constexpr float kSensitivitySpan = 48.f;  // 2 + 48 = 50 at the slider's end

    void UpdateSensitivity(float value);

  protected:
    void start() override;
};

}  // namespace hunt

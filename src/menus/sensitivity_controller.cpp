/*
 * Maps the slider linearly onto the look sensitivity and back. start places the slider from the
 * current sensitivity and then binds UpdateSensitivity, which handles later moves.
 */
#include "menus/sensitivity_controller.h"

#include <algorithm>

namespace hunt {

void SensitivityController::start() {
    if (GameObject* p = player.get())
        lookController = Ref<LookController>(p->getComponentInChildren<LookController>(true));
    Slider* slider = sensitivitySlider.get();
    LookController* look = lookController.get();
    if (!look || !slider) {
        Log::warning("SensitivityController: the look controller or the sensitivity slider was not found.");
        return;
    }
    // The position set below is a fraction from 0 to 1, so the range is fixed first. A sensitivity
    // of 26 lands at (26 - 2) / 48 = 0.5.
    slider->minValue = 0.f;
    slider->maxValue = 1.f;
    // Placed without notifying: putting the slider where the sensitivity already is changes nothing.
    slider->setValueWithoutNotify((look->sensitivity - kMinSensitivity) / kSensitivitySpan);
    slider->onValueChanged.bind(*this, &SensitivityController::UpdateSensitivity);
}

void SensitivityController::UpdateSensitivity(float value) {
    LookController* look = lookController.get();
    if (!look) return;
    // The inverse of the mapping in start: 0.25 gives 2 + 48 * 0.25 = 14.
    const float s = kMinSensitivity + kSensitivitySpan * std::clamp(value, 0.f, 1.f);
    look->sensitivity = s;
    look->sensitivityAmt = s;
}

}  // namespace hunt

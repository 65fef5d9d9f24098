/*
 * Keeps a shadow choice of 0, 1 or 2 in the store, with 0 turning shadows off. On a first launch
 * awake writes the starting choice, and start then loads whatever is stored. Changebtns only moves
 * the highlight among the selector objects and neither reads nor changes the stored choice.
 */
#include "menus/graphic_settings_controller.h"

namespace hunt {

void GraphicSettingsController::shadowsOff() {
    engine().quality().shadows = ShadowQuality::Disable;
}

void GraphicSettingsController::awake() {
    PrefsStore& prefs = engine().prefs();
    if (prefs.hasKey(FirstLaunchKey)) return;
    shadowsOff();
    // Both keys are written together: start then finds a stored choice, and the next launch leaves
    // awake at the check above. A choice stored without FirstLaunchKey is replaced by 0.
    prefs.setInt(ShadowSettingKey, 0);
    prefs.setInt(FirstLaunchKey, 1);
    prefs.flush();
}

void GraphicSettingsController::start() {
    LoadShadowSetting();
}

void GraphicSettingsController::LoadShadowSetting() {
    PrefsStore& prefs = engine().prefs();
    if (prefs.hasKey(ShadowSettingKey)) {
        ApplyShadowSetting(prefs.getInt(ShadowSettingKey, 0));
        return;
    }
    shadowsOff();
    SaveShadowSetting(0);
}

void GraphicSettingsController::ApplyShadowSetting(int settingValue) {
    if (settingValue == 1 || settingValue == 2) {
        SaveShadowSetting(settingValue);
        return;
    }
    // Any other stored value, such as 7, is treated as 0 and overwritten, so the next load reads a
    // value in range.
    shadowsOff();
    SaveShadowSetting(0);
}

void GraphicSettingsController::SetSmoothGraphics() {
    shadowsOff();
    SaveShadowSetting(0);
}

void GraphicSettingsController::SetHighGraphics() {
    SaveShadowSetting(1);
}

void GraphicSettingsController::SetUltraGraphics() {
    SaveShadowSetting(2);
}

void GraphicSettingsController::SaveShadowSetting(int settingValue) {
    engine().prefs().setInt(ShadowSettingKey, settingValue);
    engine().prefs().flush();
}

void GraphicSettingsController::Changebtns(int a) {
    // Everything goes off first, so the previous highlight does not stay on beside the new one.
    for (const auto& o : Goldenselector) {
        if (GameObject* g = o.get()) g->setActive(false);
    }
    // A position outside the list highlights nothing.
    if (a >= 0 && static_cast<std::size_t>(a) < Goldenselector.size()) {
        if (GameObject* g = Goldenselector[static_cast<std::size_t>(a)].get()) g->setActive(true);
    }
}

}  // namespace hunt

#pragma once
// The three-step graphics choice: smooth (shadows off), high and ultra. Only the smooth step changes the
// engine: high and ultra record the step, so once shadows are off they stay off until a start with a stored
// 1 or 2 leaves the engine's own shadow setting in place.

#include <vector>

#include "platform/engine.h"

namespace hunt {

class GraphicSettingsController : public Component {
  public:
    std::vector<Ref<GameObject>> Goldenselector;  // highlight frame of each graphics button

    static constexpr const char* ShadowSettingKey = "ShadowSetting";
    static constexpr const char* FirstLaunchKey = "FirstLaunch";

    void SetSmoothGraphics();
    void SetHighGraphics();
    void SetUltraGraphics();
    void Changebtns(int a);
    void SaveShadowSetting(int settingValue);
    void LoadShadowSetting();
    void ApplyShadowSetting(int settingValue);

  protected:
    void awake() override;
    void start() override;

  private:
    void shadowsOff();
};

}  // namespace hunt

#pragma once
// The launch scene's splash screen: asks once per installation for the privacy acceptance, then shows the
// loading indicator and moves on to the main menu 5 seconds later.

#include <string>

#include "menus/outside_pages.h"
#include "platform/engine.h"

namespace hunt {

class SplashScript : public Component {
  public:
    Ref<GameObject> PrivacyPanel;
    Ref<GameObject> Loading;
    std::string privacyPolicyUrl = OutsidePages{}.splashPrivacyPolicy;  // a setting, given by the content

    static constexpr const char* kPrivacyKey = "Privacy";
    static constexpr float kLoadDelaySeconds = 5.f;  // scaled time from acceptance to the main menu

    void Accept();
    void Privacy();

  protected:
    void start() override;

  private:
    Coroutine delayForLoad();
};

}  // namespace hunt

/*
 * Shows the loading indicator and starts the delayed menu load, either from start() when
 * acceptance is already stored or from Accept(); until then the screen waits.
 */
#include "menus/splash_script.h"

#include "level/progress.h"
#include "menus/outside_pages.h"

namespace hunt {

void SplashScript::start() {
    // The load delay runs on scaled time, so a scale left at 0 would stall it for good.
    engine().time().timeScale = 1.f;
    if (engine().prefs().getInt(kPrivacyKey, 0) != 1) return;
    if (GameObject* p = PrivacyPanel.get()) p->setActive(false);
    if (GameObject* l = Loading.get()) l->setActive(true);
    startCoroutine(delayForLoad());
}

void SplashScript::Accept() {
    engine().prefs().setInt(kPrivacyKey, 1);
    if (GameObject* p = PrivacyPanel.get()) p->setActive(false);
    if (GameObject* l = Loading.get()) l->setActive(true);
    startCoroutine(delayForLoad());
}

void SplashScript::Privacy() {
    engine().application().OpenURL(privacyPolicyUrl);
}

Coroutine SplashScript::delayForLoad() {
    co_await WaitForSeconds{kLoadDelaySeconds};
    engine().scenes().loadScene(scene::kMainMenu);
}

}  // namespace hunt

/*
 * Turns button presses into scene loads, pauses, banner calls and cash. The operations that change
 * scene settle levelIndex first and then run sceneChange, whose waits count scaled time, so the
 * time scale must be above 0 for the load to come. skip and reward ask for a rewarded ad and carry
 * on in skiplevel and rewardlevel from its callback. levelIndex is static, so the value set here
 * is still there for the scene that loads next.
 */
#include "level/ui_button_handler.h"

#include <string>

#include "ads/ads_facade.h"
#include "level/game_manager.h"
#include "level/progress.h"

namespace hunt {

namespace {
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
}  // namespace

void UIButtonHandler::start() {
    unlock(mode1levelbuttons, scene::kMode1Levels);
    unlock(mode2levelbuttons, scene::kMode2Levels);
    setActive(pausePanel, false);
    setActive(settingsPanel, false);
}

void UIButtonHandler::unlock(const std::vector<Ref<GameObject>>& buttons, int buildIndex) {
    PrefsStore& prefs = engine().prefs();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        GameObject* o = buttons[i].get();
        // A level without a stored 1 is passed over and its button keeps the look and state it has
        // in the scene. The first button is looked up as "level0" in mode 1 and as "level2_0" in
        // mode 2.
        if (!o || prefs.getInt(progress::levelFlagKey(buildIndex, static_cast<int>(i)), 0) != 1) continue;
        if (Button* b = o->getComponent<Button>()) b->interactable = true;
        const auto children = o->transform().children();
        // The size check lets a button without a lock overlay pass.
        if (children.size() > 1) children[1]->gameObject().setActive(false);
    }
}

int UIButtonHandler::levelCount() const {
    const GameManager* gm = GameManager::instance.get();
    return gm ? static_cast<int>(gm->levels.size()) : 0;
}

// ---------------------------------------------------------------- scene changes

Coroutine UIButtonHandler::sceneChange(int buildIndex) {
    if (AdsFacade* ads = adsFacade()) ads->HideBanner_Admob(ads::kMrectBannerSlot);
    co_await WaitForSeconds{kBannerToInterstitialSeconds};
    // The facade is asked for again after the wait instead of being kept across it. Without one
    // the ad calls are skipped, but both waits and the load still take place.
    if (AdsFacade* ads = adsFacade()) ads->ShowInterstitial(ads::kInterstitialIndex);
    co_await WaitForSeconds{delayTime};
    engine().scenes().loadScene(buildIndex);
}

Coroutine UIButtonHandler::DelayedSceneLoad() {
    return sceneChange(scene::kMainMenu);
}

Coroutine UIButtonHandler::DelayedSceneLoadMain() {
    return sceneChange(scene::kMode1Levels);
}

Coroutine UIButtonHandler::DelayedSceneLoadMain2() {
    return sceneChange(scene::kMode2Levels);
}

Coroutine UIButtonHandler::delayforRestart() {
    // The index is read when this is called, before the waits begin, so the scene that was active
    // at that moment is the one reloaded.
    return sceneChange(engine().scenes().activeSceneBuildIndex());
}

// ---------------------------------------------------------------- operations

void UIButtonHandler::LoadMode1(int levels) {
    levelIndex = levels;
    engine().time().timeScale = 1.f;
    startCoroutine(DelayedSceneLoadMain());
}

void UIButtonHandler::LoadMode2(int levels) {
    levelIndex = levels;
    engine().time().timeScale = 1.f;
    startCoroutine(DelayedSceneLoadMain2());
}

void UIButtonHandler::RestartLevel() {
    startCoroutine(delayforRestart());
    engine().time().timeScale = 1.f;
}

void UIButtonHandler::LoadNextLevel() {
    const int count = levelCount();
    engine().time().timeScale = 1.f;
    // With 10 levels, index 8 moves on to 9, while index 9 goes to the main menu. Without a
    // GameManager the count is 0 and the limit -1, so index 0 goes to the menu too.
    if (levelIndex >= count - 1) {
        startCoroutine(DelayedSceneLoad());
        return;
    }
    // Raised before the reload, because the level scene reads the index as it starts, for example
    // to pick the briefing text.
    ++levelIndex;
    startCoroutine(delayforRestart());
}

void UIButtonHandler::mode2() {
    LoadNextLevel();
}

void UIButtonHandler::skip() {
    engine().time().timeScale = 1.f;
    if (AdsFacade* ads = adsFacade()) {
        ads->ShowRewardedAd(ads::kRewardedIndex,
                            [ref = Ref<UIButtonHandler>(*this)] {
                                // The level is skipped only from this callback, and only if the
                                // handler still exists. Without an ads facade a press does no more
                                // than set the time scale.
                                if (UIButtonHandler* h = ref.get()) h->skiplevel();
                            },
                            {});
    }
}

void UIButtonHandler::skiplevel() {
    if (AdsFacade* ads = adsFacade()) ads->HideBanner_Admob(ads::kMrectBannerSlot);
    setActive(Noloading, true);
    const int count = levelCount();
    if (levelIndex < count - 1) {
        // Must come before ++levelIndex, since the flag's key is built from the current index: at
        // index 3 in mode 1 it writes "level3", and in the other order it would mark "level4", a
        // level not yet played.
        progress::markCurrentLevelDone(engine());
        engine().time().timeScale = 1.f;
        ++levelIndex;
        startCoroutine(delayforRestart());
        return;
    }
    // The mode's last level: back to the menu, and nothing is recorded or paid.
    engine().time().timeScale = 1.f;
    startCoroutine(DelayedSceneLoad());
}

void UIButtonHandler::reward() {
    if (AdsFacade* ads = adsFacade()) {
        ads->ShowRewardedAd(ads::kRewardedIndex,
                            [ref = Ref<UIButtonHandler>(*this)] {
                                if (UIButtonHandler* h = ref.get()) h->rewardlevel();
                            },
                            {});
    }
}

void UIButtonHandler::rewardlevel() {
    // The label gets the whole new total, not the amount added: 1000 stored plus 500 shows 1500.
    const int total = progress::addCash(engine().prefs(), kRewardCash);
    if (Text* t = rewardincreased.get()) t->text = std::to_string(total);
}

void UIButtonHandler::ShowAdNotAvailablePanel() {
    setActive(Noloading, false);
}

void UIButtonHandler::GoToMainMenu() {
    if (AdsFacade* ads = adsFacade()) ads->HideBanner_Admob(ads::kMrectBannerSlot);
    engine().time().timeScale = 1.f;
    startCoroutine(DelayedSceneLoad());
}

void UIButtonHandler::OpenPausePanel() {
    // Without a pause panel time keeps running, but the banner is still asked for.
    if (GameObject* p = pausePanel.get()) {
        p->setActive(true);
        engine().time().timeScale = 0.f;
    }
    if (AdsFacade* ads = adsFacade()) ads->ShowBanner_Admob(ads::kMrectBannerSlot);
}

void UIButtonHandler::ResumeGame() {
    if (GameObject* p = pausePanel.get()) {
        p->setActive(false);
        engine().time().timeScale = 1.f;
    }
    if (AdsFacade* ads = adsFacade()) ads->HideBanner_Admob(ads::kMrectBannerSlot);
}

void UIButtonHandler::QuitGame() {
    Log::info("Quitting the game...");
    engine().application().Quit();
}

}  // namespace hunt

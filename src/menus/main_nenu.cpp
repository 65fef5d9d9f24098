/*
 * Runs the main menu's panels, cash display, outside links and rewarded video. Start puts the menu
 * into its opening state, and from then on the button methods swap panels by hiding one and
 * showing another. The cash total lives in the preferences store; the texts are repainted from it
 * at start and after a video reward.
 */
#include "menus/main_nenu.h"

#include <string>

#include "ads/ads_facade.h"
#include "level/progress.h"
#include "menus/outside_pages.h"

namespace hunt {

namespace {
// An unassigned panel is skipped, so a menu without one still works.
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
}  // namespace

void MainNenu::awake() {
    engine().device().sleepTimeout = SleepTimeout::NeverSleep;
}

void MainNenu::start() {
    engine().device().sleepTimeout = SleepTimeout::NeverSleep;
    engine().time().timeScale = 1.f;
    showCash(progress::totalCash(engine().prefs()));
    setActive(ExitPanel, false);
    setActive(SettingPanel, false);
    if (AdsFacade* ads = adsFacade()) ads->ShowBanner_Admob(ads::kTopBannerSlot);
}

void MainNenu::showCash(int total) {
    const std::string text = std::to_string(total);
    for (const auto& t : TotalCash) {
        if (Text* text_ = t.get()) text_->text = text;
    }
}

void MainNenu::ExitButton() {
    setActive(ExitPanel, true);
    setActive(MainMenuPanel, false);
    if (AdsFacade* ads = adsFacade()) ads->ShowBanner_Admob(ads::kMrectBannerSlot);
}

// Undoes ExitButton step by step; the top banner shown at start is left alone.
void MainNenu::ExitNo() {
    setActive(ExitPanel, false);
    setActive(MainMenuPanel, true);
    if (AdsFacade* ads = adsFacade()) ads->HideBanner_Admob(ads::kMrectBannerSlot);
}

void MainNenu::ExitYes() {
    engine().application().Quit();
}

void MainNenu::SettingButton() {
    setActive(SettingPanel, true);
    setActive(MainMenuPanel, false);
}

void MainNenu::SettingOk() {
    setActive(SettingPanel, false);
    setActive(MainMenuPanel, true);
}

void MainNenu::PP() {
    engine().application().OpenURL(pages.menuPrivacyPolicy);
}

void MainNenu::RS() {
    engine().application().OpenURL(pages.storePage(engine().application().identifier));
}

void MainNenu::MoreGame() {
    engine().application().OpenURL(pages.developerPage);
}

void MainNenu::VideoReword() {
    AdsFacade* ads = adsFacade();
    if (!ads) return;
    // The reward arrives later, when this menu may be gone, so the callback holds a Ref and pays
    // nothing if it is empty.
    ads->ShowRewardedAd(ads::kRewardedIndex,
                        [ref = Ref<MainNenu>(*this)] {
                            if (MainNenu* m = ref.get()) m->OnAdCompleted();
                        },
                        {});
}

// With 500 stored, addCash stores and returns 1500, which every cash text then shows.
void MainNenu::OnAdCompleted() {
    showCash(progress::addCash(engine().prefs(), kVideoRewardCash));
}

}  // namespace hunt

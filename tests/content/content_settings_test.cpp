// The settings a run gives the content reach the scenes built from it, and only that run's scenes: an engine
// registered with other pages or another test mode builds with those, whatever an engine before it had.

#include <gtest/gtest.h>

#include "ads/ads_controller.h"
#include "content/scenes.h"
#include "level/progress.h"
#include "platform/engine.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// A click on the active button of that name, as the player makes it.
bool press(World& w, const std::string& name) {
    for (GameObject* o : w.engine().allObjects()) {
        if (!o->activeInHierarchy() || o->name() != name) continue;
        if (Button* b = o->getComponent<Button>()) return b->click();
    }
    return false;
}

// The addresses the splash screen's and the main menu's links open, in that order, on a fresh engine whose
// scenes were registered with `settings`.
std::vector<std::string> linksOpened(const content::ContentSettings& settings) {
    World w;
    w.engine().application().identifier = "com.test.hunt";
    content::registerScenes(w.engine(), settings);
    w.engine().scenes().loadScene(scene::kLaunch);
    w.frames(2);
    EXPECT_TRUE(press(w, "PrivacyPolicyButton"));
    w.engine().scenes().loadScene(scene::kMainMenu);
    w.frames(2);
    for (const char* link : {"PrivacyPolicyButton", "RateUsButton", "MoreGamesButton"})
        EXPECT_TRUE(press(w, link)) << link;
    return w.engine().application().openedUrls();
}

TEST(ContentSettings, TheMenusOpenThePagesTheirEngineWasRegisteredWithAndNoOther) {
    content::ContentSettings odd;
    odd.pages.splashPrivacyPolicy = "https://a.example/splash-privacy";
    odd.pages.menuPrivacyPolicy = "https://a.example/menu-privacy";
    odd.pages.storeAppDetails = "https://s.example/details?hl=en";
    odd.pages.developerPage = "https://s.example/dev";
    EXPECT_EQ(linksOpened(odd),
              (std::vector<std::string>{"https://a.example/splash-privacy", "https://a.example/menu-privacy",
                                        "https://s.example/details?hl=en&id=com.test.hunt",
                                        "https://s.example/dev"}));
    // The next engine, registered with the defaults, opens the defaults: nothing of the first one stayed.
    const OutsidePages defaults;
    EXPECT_EQ(linksOpened({}),
              (std::vector<std::string>{defaults.splashPrivacyPolicy, defaults.menuPrivacyPolicy,
                                        defaults.storePage("com.test.hunt"), defaults.developerPage}));
}

TEST(ContentSettings, TheAdComponentsTakeTheTestModeAndMemoryGateOfTheirRegistration) {
    for (const bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        World w;
        content::ContentSettings settings;
        settings.ads.testMode = testMode;
        settings.ads.stopShowingAdsOnLowEndDevices = !testMode;
        settings.ads.minRamSizeGB = testMode ? 1 : 3;
        content::registerScenes(w.engine(), settings);
        w.engine().scenes().loadScene(scene::kLaunch);
        w.frames(2);
        AdsController* facade = AdsController::Instance.get();
        ASSERT_NE(facade, nullptr);
        EXPECT_EQ(facade->TestMode, testMode);
        AdmobManager& m = *facade->_admobManager;
        EXPECT_EQ(m._TestMode, testMode);
        EXPECT_EQ(m.StopShowingAdsOnLowEndDevices, !testMode);
        EXPECT_EQ(m.minRamSize_GB, (testMode ? 1 : 3) * 1024);  // megabytes once it has started
    }
}

}  // namespace
}  // namespace hunt::test

// The launch scene's ads and analytics objects: built once, alive across scene loads, wired to the level
// controller's result panels.

#include <gtest/gtest.h>

#include "ads/ads_controller.h"
#include "analytics/fire_base_initializer.h"
#include "content/scenes.h"
#include "level/game_manager.h"
#include "level/ui_button_handler.h"
#include "platform/ads/simulated_network.h"
#include "platform/analytics/simulated_analytics.h"
#include "platform/consent/simulated_consent.h"
#include "support/world.h"

namespace hunt::test {
namespace {

class LaunchScene : public ::testing::Test {
  protected:
    LaunchScene() { content::registerScenes(w.engine()); }
    // A click on the active button of that name, as the player makes it.
    bool press(const std::string& name) {
        for (GameObject* o : w.engine().allObjects()) {
            if (!o->activeInHierarchy() || o->name() != name) continue;
            if (Button* b = o->getComponent<Button>()) return b->click();
        }
        return false;
    }
    // From a first launch through the privacy panel and the menu into the first level of mode 1.
    void intoFirstLevel() {
        w.frames(3);
        ASSERT_TRUE(press("PrivacyAcceptButton"));
        w.seconds(5.1);
        ASSERT_TRUE(press("Mode1Level1Button"));
        w.seconds(3.1);
        ASSERT_EQ(w.engine().scenes().activeSceneBuildIndex(), 2);
    }
    int named(const std::string& name) {
        int n = 0;
        for (GameObject* o : w.engine().allObjects())
            n += o->name() == name ? 1 : 0;
        return n;
    }
    World w;
    SimulatedAdsNetwork network{w.engine()};
    SimulatedConsent consent{w.engine()};
    SimulatedAnalytics analytics{w.engine()};
};

TEST_F(LaunchScene, LoadingItAgainBuildsNoSecondFacade) {
    w.engine().scenes().loadScene(0);
    w.frames(3);
    AdsController* facade = AdsController::Instance.get();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(w.engine().scenes().activeSceneBuildIndex(), 0);  // the splash waits for the privacy panel
    EXPECT_NE(FireBaseInitializer::Instance.get(), nullptr);

    w.engine().scenes().loadScene(0);
    w.seconds(1.0);
    EXPECT_EQ(AdsController::Instance.get(), facade);
    EXPECT_EQ(named("AdsManager"), 1);
    EXPECT_EQ(named("Analytics"), 1);
    EXPECT_EQ(network.initializeCalls(), 1);
    EXPECT_EQ(analytics.dependencyChecks(), 1);
}

TEST_F(LaunchScene, LevelStartHidesTheMediumRectangleAndAWinShowsIt) {
    w.engine().scenes().loadScene(0);
    intoFirstLevel();
    ASSERT_NE(GameManager::instance.get(), nullptr);
    AdmobManager& m = *AdsController::Instance->_admobManager;
    EXPECT_GE(w.log().count("<color=yellow>#ADs# </color> _Banner Hide<color=yellow> #ADs#</color>"), 1);
    EXPECT_FALSE(m._bannerShowing[2]);
    // Let the start-up app-open ad come and go, then win the level.
    w.seconds(8.0);
    for (CreatureHealth* h : w.engine().findObjectsOfType<CreatureHealth>())
        h->Kill();
    w.seconds(2.5);
    ASSERT_TRUE(GameManager::instance->winPanel->activeSelf());
    EXPECT_TRUE(m._bannerShowing[2]);
    w.seconds(1.0);
    ASSERT_NE(m._bannerViews[2], nullptr);
    EXPECT_TRUE(m._bannerViews[2]->visible());
    EXPECT_EQ(m._bannerViews[2]->size(), AdSize::MediumRectangle());
    EXPECT_EQ(m._bannerViews[2]->position(), AdPosition::BottomLeft);
}

}  // namespace
}  // namespace hunt::test

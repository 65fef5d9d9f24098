/*
 * Checks the win screen's reward offer and the doubled payout after a rewarded ad. The win helper
 * pays the base reward and then activates the panel, which starts the screen. Pressing the button
 * only requests an ad; the payout comes when the ad is granted, and the stored total, texts and
 * button change together at that point. The last test reads the store from disk to see that the
 * payout was written immediately.
 */
#include "level/level_win_controller.h"

#include "level/progress.h"
#include "support/fake_ads.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// A win panel as the level scene has it: inactive until the win step, which pays the base 500 first.
class WinRewardTest : public ::testing::Test {
  protected:
    World w;
    // This initializer uses the world, so the world has to be declared before it.
    GameObject& panel = w.object("WinPanel");
    LevelWinController* screen = nullptr;
    Text* reward = nullptr;
    Text* total = nullptr;
    GameObject* multiply = nullptr;

    void SetUp() override {
        // The panel is inactive before the component is added, so the screen does not start until
        // win() shows it.
        panel.setActive(false);
        screen = &panel.addComponent<LevelWinController>();
        reward = &w.object("RewardText", &panel.transform()).addComponent<Text>();
        total = &w.object("TotalCashText", &panel.transform()).addComponent<Text>();
        multiply = &w.object("Double", &panel.transform());
        screen->rewardText = Ref<Text>(reward);
        screen->totalCashText = Ref<Text>(total);
        screen->multiplyRewardButton = Ref<GameObject>(multiply);
    }
    void win() {
        // Cash is paid before the panel comes up, so the screen starts with the 500 already in the
        // store.
        progress::addCash(w.engine().prefs(), progress::kWinReward);
        panel.setActive(true);
        w.frames(1);
    }
    int cash() { return progress::totalCash(w.engine().prefs()); }
};

TEST_F(WinRewardTest, OffersTheBaseRewardWhenThePanelComesUp) {
    win();
    EXPECT_EQ(reward->text, "Reward: 500 Cash");
    EXPECT_TRUE(reward->gameObject().activeSelf());
    EXPECT_FALSE(total->gameObject().activeSelf());
    EXPECT_TRUE(multiply->activeSelf());
    EXPECT_EQ(w.log().count(LogLevel::Info, "Level won! Reward: 500 cash."), 1);
    EXPECT_EQ(cash(), 500);  // the offer itself pays nothing
}

TEST_F(WinRewardTest, AGrantedDoublingPaysAThousandAndShowsTheTotal) {
    TempDir dir;
    // Creating the fake is what makes an ad facade available; the test without one simply leaves
    // it out.
    FakeAds ads;
    win();
    screen->MultiplyRewardButton();
    EXPECT_EQ(w.log().count(LogLevel::Info, "Multiply Reward button clicked, trying to show ad..."), 1);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowRewardedAd 0"}));
    EXPECT_EQ(cash(), 500);
    ads.grant();
    // The doubled reward of 2 * 500 comes on top of the base already paid: 500 + 1000 = 1500.
    EXPECT_EQ(cash(), 1500);
    EXPECT_EQ(screen->finalReward, 1000);
    EXPECT_TRUE(screen->rewardMultiplied);
    EXPECT_FALSE(multiply->activeSelf());
    EXPECT_FALSE(reward->gameObject().activeSelf());
    EXPECT_TRUE(total->gameObject().activeSelf());
    EXPECT_EQ(total->text, "Total Cash: 1500");
    EXPECT_EQ(w.log().count(LogLevel::Info, "Reward doubled! Final reward: 1000 cash."), 1);

    screen->MultiplyRewardButton();  // ignored once doubled: no second request
    EXPECT_EQ(ads.calls.size(), 1u);
}

TEST_F(WinRewardTest, EachCompletedAdPaysTheDoubledRewardAgain) {
    win();
    // The guard against doubling twice sits in the button, not in this callback, so two calls pay
    // 500 + 1000 + 1000 = 2500.
    screen->OnAdCompleted();
    screen->OnAdCompleted();
    EXPECT_EQ(cash(), 2500);
    EXPECT_EQ(total->text, "Total Cash: 2500");
}

TEST_F(WinRewardTest, WithoutAFacadeTheOfferStays) {
    win();
    screen->MultiplyRewardButton();
    EXPECT_FALSE(screen->rewardMultiplied);
    EXPECT_TRUE(multiply->activeSelf());
    EXPECT_EQ(cash(), 500);
    screen->UpdateCashText();
    EXPECT_EQ(total->text, "Total Cash: 500");
    EXPECT_EQ(w.log().count(LogLevel::Info, "Total cash updated: 500"), 1);
}

TEST(WinRewardPersistence, TheDoubledRewardIsFlushedAtOnce) {
    TempDir dir;
    EngineConfig config;
    // The store needs a real directory here so that a second store object can read the same file.
    config.dataDir = dir.path();
    World w(config);
    GameObject& panel = w.object("WinPanel");
    LevelWinController& screen = panel.addComponent<LevelWinController>();
    w.frames(1);
    screen.OnAdCompleted();
    PrefsStore reread(dir.path() / Engine::kStoreFileName);  // what a crash right now would leave
    // The world is still alive, so no shutdown save can have helped. The total is 1000 because no
    // base reward was paid in this test.
    EXPECT_EQ(reread.getInt("TotalCash", 0), 1000);
}

}  // namespace
}  // namespace hunt::test

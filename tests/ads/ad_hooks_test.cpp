// The scene-bound ad hooks and the rewarded-view counter.

#include <gtest/gtest.h>

#include "ads/ad_event_controller.h"
#include "ads/rewarded_counter.h"
#include "support/ads_world.h"

namespace hunt::test {
namespace {

// App-open ads get a fill rate of 0, so none can cover the screen and hide the banner while its
// visibility is checked. The hooks work on slot 2, the index used throughout.
TEST(AdEventController, MediumRectangleFollowsThePanelItIsBoundTo) {
    AdsWorld w;
    w.network().behaviour(AdFormat::AppOpen).fillRate = 0.0;
    w.build();
    GameObject& panel = w.world().object("PausePanel");
    // The panel is inactive before the component is added, so the first enable comes after both
    // hooks are bound and the show is counted exactly once.
    panel.setActive(false);
    AdEventController& hooks = panel.addComponent<AdEventController>();
    hooks.whenEnabled.bind(hooks, &AdEventController::Show_MrectBanner_BottomLeft);
    hooks.whenDisabled.bind(hooks, &AdEventController::Hide_MrectBanner_BottomLeft);
    ASSERT_TRUE(w.runUntil([&] { return AdmobManager::_isInitialized == true; }));

    panel.setActive(true);
    EXPECT_EQ(w.log().count("Show_MrectBanner_BottomLeft"), 1);
    // Showing starts a load, so visibility can be checked only after frames have run and slot 2
    // reports itself loaded.
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._bannerLoaded[2]; }));
    EXPECT_TRUE(w.manager()._bannerViews[2]->visible());
    panel.setActive(false);
    EXPECT_EQ(w.log().count("Hide_MrectBanner_BottomLeft"), 1);
    EXPECT_FALSE(w.manager()._bannerViews[2]->visible());
    // The view is loaded by now, so enabling the panel again makes it visible at once, with no
    // frames run in between.
    panel.setActive(true);
    EXPECT_TRUE(w.manager()._bannerViews[2]->visible());
}

// Uses a plain World instead of AdsWorld. The exact size of 3 also proves that the calls add no
// error or warning of their own to the log.
TEST(AdEventController, WithoutAFacadeOnlyTheLinesAreWritten) {
    World w;
    GameObject& o = w.object("Panel");
    AdEventController& hooks = o.addComponent<AdEventController>();
    hooks.Show_MrectBanner_BottomLeft();
    hooks.Hide_MrectBanner_BottomLeft();
    hooks.Show_SimpleBanner_TopRight();
    ASSERT_EQ(w.log().entries().size(), 3u);
    EXPECT_EQ(w.log().entries()[0].message, "Show_MrectBanner_BottomLeft");
    EXPECT_EQ(w.log().entries()[1].message, "Hide_MrectBanner_BottomLeft");
    EXPECT_EQ(w.log().entries()[2].message, "Show_SimpleBanner_TopRight");
}

class Counter : public ::testing::Test {
  protected:
    // Builds the counter on an inactive object, so the test decides when it is first enabled.
    RewardedCounter& make(int stored, int target, bool withSource = true) {
        // A stored count of 0 writes no key at all, so those tests also cover a counter that
        // starts without a saved value. Without a source, `source` stays null and must not be
        // read.
        if (stored > 0) w.engine().prefs().setInt("RewardsWatched", stored);
        GameObject& o = w.object("Counter");
        o.setActive(false);
        if (withSource) source = &o.addComponent<AudioSource>();
        RewardedCounter& c = o.addComponent<RewardedCounter>();
        c._StoreKey = "RewardsWatched";
        c._TotalCount = target;
        c._RewardSound = AudioClip{"reward"};
        c._CounterSound = AudioClip{"tick"};
        c._WatchedCountText = Ref<Text>(w.object("Watched", &o.transform()).addComponent<Text>());
        c._TotalCountText = Ref<Text>(w.object("Total", &o.transform()).addComponent<Text>());
        c._OnRewarded.addListener([this] { ++rewarded; });
        return c;
    }
    // Must stay declared before `w`, which is built from its path; members are destroyed in
    // reverse order, so the directory outlives the world that uses it.
    TempDir dir;
    World w{EngineConfig{dir.path()}};
    AudioSource* source = nullptr;
    int rewarded = 0;
};

// Stored 2 with target 3 means a single step, 2 to 3, reaches the target.
TEST_F(Counter, ReachingTheTargetStoresPlaysTheRewardAndHidesFromTheNextEnable) {
    RewardedCounter& c = make(2, 3);
    c.gameObject().setActive(true);
    EXPECT_EQ(c._WatchedCountText->text, "2");
    EXPECT_EQ(c._TotalCountText->text, "3");
    c.Rewarded();
    EXPECT_EQ(c._WatchedCountText->text, "3");
    EXPECT_EQ(rewarded, 1);
    ASSERT_EQ(source->played().size(), 1u);
    EXPECT_EQ(source->played()[0].clip.name, "reward");
    // Flushed at once: a new run reads the new count.
    PrefsStore reread(w.engine().prefs().file());
    // A second store opened on the same file sees only what was written to disk, not the first
    // store's memory.
    EXPECT_EQ(reread.getInt("RewardsWatched"), 3);
    // The finished counter is still active after paying; the check happens on enabling, so the
    // object has to go off and on to hide itself.
    c.gameObject().setActive(false);
    c.gameObject().setActive(true);
    EXPECT_FALSE(c.gameObject().activeSelf());
}

// With target 2 the first step gives 1 and ticks, the second gives 2 and pays, the third gives 3
// and pays again, hence two rewards.
TEST_F(Counter, StepsBelowTheTargetTickAndAFinishedCounterHidesBeforeItIsSeen) {
    RewardedCounter& c = make(0, 2);
    c.gameObject().setActive(true);
    c.Rewarded();
    EXPECT_EQ(rewarded, 0);
    ASSERT_EQ(source->played().size(), 1u);
    EXPECT_EQ(source->played()[0].clip.name, "tick");
    c.Rewarded();
    c.Rewarded();  // past the target it pays again until hidden
    EXPECT_EQ(rewarded, 2);

    World other;
    other.engine().prefs().setInt("RewardsWatched", 5);
    GameObject& o = other.object("Finished");
    o.setActive(false);
    // No texts, sounds or audio source are set here: with 5 stored and a target of 5, enabling has
    // to hide the object without needing them.
    RewardedCounter& finished = o.addComponent<RewardedCounter>();
    finished._StoreKey = "RewardsWatched";
    finished._TotalCount = 5;
    o.setActive(true);
    EXPECT_FALSE(o.activeSelf());
}

// The object has no AudioSource, so one step must log exactly one error. The doubled space in the
// message is part of the expected text.
TEST_F(Counter, MissingAudioSourceIsReportedOnEveryStep) {
    RewardedCounter& c = make(0, 3, false);
    c.gameObject().setActive(true);
    c.Rewarded();
    EXPECT_EQ(w.log().count(LogLevel::Error, "AudioSource  is Empty"), 1);
}

}  // namespace
}  // namespace hunt::test

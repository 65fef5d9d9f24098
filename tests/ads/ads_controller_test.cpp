// The ads facade: the reward fallback chain, the countdowns in real time, the ads-removed flag, the
// not-available panel and the singleton.

#include <gtest/gtest.h>

#include "support/ads_world.h"

namespace hunt::test {
namespace {

// Tests the facade that stands between game code and the ad manager. A reward request tries the
// rewarded ad, then the rewarded interstitial, then the interstitial, and opens a panel when none
// is loaded. The fixture loads all three, and leaveOnly then empties every slot but the one a
// Ready value names. Tests that need preferences or records changed before start-up build their
// own world instead. Countdowns run in real time while the game is frozen, whereas the panel's
// delay follows game time.
enum class Ready { Rewarded, RewardedInterstitial, Interstitial, Nothing };

class Facade : public ::testing::Test {
  protected:
    // App-open ads are switched off before build, so none can take the screen while the facade's
    // own ads are being checked.
    void SetUp() override {
        w.network().behaviour(AdFormat::AppOpen).fillRate = 0.0;
        w.build();
        ASSERT_TRUE(w.runUntil([&] {
            AdmobManager& m = w.manager();
            return m._interstitialAd[0] && m._rewardedAd[0] && m._rewardedIntertitialAd[0];
        }));
        w.log().clear();
    }
    // Destroys every full-screen slot but the one `ready` names.
    void leaveOnly(Ready ready) {
        AdmobManager& m = w.manager();
        // Ready::Nothing matches none of the three comparisons, so all the slots are emptied.
        if (ready != Ready::Rewarded) m.DestroyRewardedlAd(0);
        if (ready != Ready::RewardedInterstitial) m.DestroyRewarded_InterstitalAd(0);
        if (ready != Ready::Interstitial) m.DestroyInterstitialAd(0);
    }
    AdsWorld w;
};

TEST_F(Facade, RewardFallbackChainInOrder) {
    struct Case {
        const char* name;
        Ready ready;
        AdFormat shown;     // what goes on screen, Banner for nothing
        bool rewardAtOnce;  // the reward handler runs inside the call
        bool rewardLater;   // the reward handler runs when the ad is watched
        bool failedAtOnce;
        // Banner again stands for none: neither request total is then compared.
        AdFormat requestedAfter;  // the format requested by the facade itself
    };
    const Case cases[] = {
        {"rewarded ready", Ready::Rewarded, AdFormat::Rewarded, false, true, false, AdFormat::Banner},
        {"rewarded interstitial ready", Ready::RewardedInterstitial, AdFormat::RewardedInterstitial, false,
         true, false, AdFormat::Rewarded},
        {"interstitial ready", Ready::Interstitial, AdFormat::Interstitial, true, false, false,
         AdFormat::RewardedInterstitial},
        {"nothing ready", Ready::Nothing, AdFormat::Banner, false, false, true,
         AdFormat::RewardedInterstitial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial})
            w.network().behaviour(f).fillRate = 1.0;
        // This condition does work as well as testing: it requests whatever is missing, then runs
        // 30 frames, half a second, so that a load can land before it is requested again. It also
        // waits for the previous round's ad to leave the screen.
        ASSERT_TRUE(w.runUntil([&] {
            AdmobManager& m = w.manager();
            if (!m._rewardedAd[0]) m.RequestAndLoadRewardedAd(0);
            if (!m._rewardedIntertitialAd[0]) m.RequestAndLoadRewarded_InterstitalAd(0);
            if (!m._interstitialAd[0]) m.RequestAndLoadInterstitialAd(0);
            w.frames(30);
            return m._interstitialAd[0] && m._rewardedAd[0] && m._rewardedIntertitialAd[0] &&
                   !w.network().fullScreenAdShowing();
        }));
        // Nothing more loads while the case runs, so the chain sees exactly what was left.
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial})
            w.network().behaviour(f).fillRate = 0.0;
        leaveOnly(c.ready);
        // Set to true by hand, so that the false expected below can only come from this round's
        // show.
        w.manager().canShowAppOpen = true;
        // Read after the slots were emptied, so a later rise belongs to the facade's call.
        const int rewardedRequests = w.network().loadRequests(AdFormat::Rewarded);
        const int riRequests = w.network().loadRequests(AdFormat::RewardedInterstitial);
        int rewards = 0;
        int failures = 0;
        w.facade().ShowRewardedAd(
            0, [&] { ++rewards; }, [&] { ++failures; });
        // No frame has run yet, so this separates rewards paid inside the call from those that
        // wait for the ad. Only the interstitial row pays here, and its player is rewarded without
        // having to watch to the end.
        EXPECT_EQ(rewards, c.rewardAtOnce ? 1 : 0);
        EXPECT_EQ(failures, c.failedAtOnce ? 1 : 0);
        if (c.shown != AdFormat::Banner) {
            ASSERT_TRUE(w.network().fullScreenAdShowing());
            EXPECT_EQ(w.network().adOnScreen()->format(), c.shown);
            EXPECT_FALSE(w.manager().canShowAppOpen);
        } else {
            EXPECT_FALSE(w.network().fullScreenAdShowing());
            EXPECT_TRUE(w.notAvailablePanel().activeSelf());
        }
        if (c.requestedAfter == AdFormat::Rewarded) {
            EXPECT_EQ(w.network().loadRequests(AdFormat::Rewarded), rewardedRequests + 1);
        }
        if (c.requestedAfter == AdFormat::RewardedInterstitial) {
            EXPECT_EQ(w.network().loadRequests(AdFormat::RewardedInterstitial), riRequests + 1);
        }
        // The result is ignored on purpose: in the last row nothing is on screen and the condition
        // already holds.
        w.runUntil([&] { return !w.network().fullScreenAdShowing(); });
        w.frames(1);
        // A reward paid at once must not be paid again when the ad closes, so the count is still
        // 1.
        EXPECT_EQ(rewards, (c.rewardAtOnce || c.rewardLater) ? 1 : 0);
        EXPECT_EQ(failures, c.failedAtOnce ? 1 : 0);
        EXPECT_LE(rewards + failures, 1);
    }
}

TEST_F(Facade, SlotOutsideTheManagersReadsAsEmpty) {
    int failures = 0;
    w.facade().ShowRewardedAd(5, nullptr, [&] { ++failures; });
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(w.network().fullScreenAdShowing());
    // A negative index has to be caught as well as one that is too large; the message repeats the
    // index it was given.
    w.facade().ShowInterstitial(-1);
    EXPECT_EQ(w.log().count(AdsWorld::status("_interstitialAd -1 is Out of bound")), 1);
    EXPECT_FALSE(w.network().fullScreenAdShowing());
}

TEST_F(Facade, NotAvailablePanelHidesAfterOneSecondOfScaledTime) {
    leaveOnly(Ready::Nothing);
    // Time is frozen before the panel opens. Three seconds of real time then add nothing to its
    // one-second delay, and 1.1 s at normal speed are enough to end it.
    w.engine().time().timeScale = 0.f;
    // Both callbacks are null, so the failure path has to check before it calls one.
    w.facade().ShowRewardedAd(0, nullptr, nullptr);
    EXPECT_TRUE(w.notAvailablePanel().activeSelf());
    w.seconds(3.0);
    EXPECT_TRUE(w.notAvailablePanel().activeSelf());  // frozen game, frozen panel
    w.engine().time().timeScale = 1.f;
    w.seconds(1.1);
    EXPECT_FALSE(w.notAvailablePanel().activeSelf());
}

TEST_F(Facade, CountdownCountsFiveToOneInRealTimeThenAsksForTheAd) {
    std::vector<std::pair<double, std::string>> shown;
    const double start = w.now();
    w.facade().ShowInterstitialAd_Loading_Admob();
    EXPECT_TRUE(w.countdownCanvas().activeSelf());
    EXPECT_TRUE(w.timerPanel().activeSelf());
    // Game time stands still during the countdown, so a countdown based on scaled time would never
    // move on from 5.
    EXPECT_EQ(w.engine().time().timeScale, 0.f);
    std::string last;
    for (bool done = false; !done && w.now() - start < 8.0;) {
        // The screen is checked before the text is read, so the final 0 is still recorded in the
        // pass that finds the ad up. No frame runs after that, which keeps the clock at the moment
        // of showing for the check of 5.0 s. The limit of eight seconds ends the loop if the ad
        // never comes.
        done = w.network().fullScreenAdShowing();
        if (w.countdownText().text != last) {
            last = w.countdownText().text;
            shown.emplace_back(w.now() - start, last);
        }
        if (!done) w.frames(1);
    }
    ASSERT_TRUE(w.network().fullScreenAdShowing());
    EXPECT_EQ(w.engine().time().timeScale, 1.f);
    const std::vector<std::string> expected = {"5", "4", "3", "2", "1", "0"};
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(shown[i].second, expected[i]);
        // Entry i is due at i seconds, so 5 appears at 0 s, 3 at 2 s and 0 at 5 s, each within two
        // frames.
        EXPECT_NEAR(shown[i].first, static_cast<double>(i), 2.0 / 60.0);
    }
    EXPECT_NEAR(w.now() - start, 5.0, 2.0 / 60.0);
    EXPECT_FALSE(w.timerPanel().activeSelf());
}

TEST_F(Facade, CountdownEndsEarlyWhenTheAdIsLoaded) {
    const double start = w.now();
    // The ad is loaded just as in the five-second countdown, but with these arguments the wait
    // ends after its first second and the text goes from 5 straight to 0.
    w.facade().ShowInterstitial_Loading(0, true, false, false);
    EXPECT_EQ(w.countdownText().text, "5");
    ASSERT_TRUE(w.runUntil([&] { return w.network().fullScreenAdShowing(); }, 3.0));
    EXPECT_NEAR(w.now() - start, 1.0, 2.0 / 60.0);
    EXPECT_EQ(w.countdownText().text, "0");
}

TEST_F(Facade, RewardedCountdownRequestsWhatIsMissingAndRewards) {
    // Emptying the slot first makes the countdown request an ad, and it does so within the call,
    // leaving the countdown itself as loading time. The limit of seven seconds allows for a full
    // five-second count.
    w.manager().DestroyRewardedlAd(0);
    const int requests = w.network().loadRequests(AdFormat::Rewarded);
    int rewards = 0;
    w.facade().ShowRewardedAd_Loading_Admob([&] { ++rewards; });
    EXPECT_EQ(w.network().loadRequests(AdFormat::Rewarded), requests + 1);
    ASSERT_TRUE(w.runUntil([&] { return w.network().fullScreenAdShowing(); }, 7.0));
    EXPECT_EQ(w.network().adOnScreen()->format(), AdFormat::Rewarded);
    ASSERT_TRUE(w.runUntil([&] { return rewards == 1; }));
}

TEST(FacadeSettings, AdsRemovedStopsBannersAndInterstitialsButNotRewards) {
    AdsWorld w;
    // The preference is written before build because the facade picks it up at start-up.
    w.engine().prefs().setInt("AdsRemoved", 1);
    w.network().behaviour(AdFormat::AppOpen).fillRate = 0.0;
    w.build();
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._rewardedAd[0] != nullptr; }));
    EXPECT_TRUE(w.facade()._adsRemoved);
    w.facade().ShowBanner_Top();
    w.facade().ShowBanner_MrectBottomLeft();
    w.facade().ShowInterstitial(0);
    EXPECT_EQ(w.network().loadRequests(AdFormat::Banner), 0);
    EXPECT_FALSE(w.network().fullScreenAdShowing());
    int rewards = 0;
    w.facade().ShowRewardedAd_Admob([&] { ++rewards; });
    // The rewarded ad goes up inside the call, without a countdown, even though ads are removed.
    ASSERT_TRUE(w.network().fullScreenAdShowing());
    ASSERT_TRUE(w.runUntil([&] { return rewards == 1; }));
}

TEST(FacadeSettings, SecondFacadeDestroysItsObjectAndTheFirstSurvivesSceneLoads) {
    AdsWorld w;
    w.build();
    AdsController* first = &w.facade();
    EXPECT_EQ(AdsController::Instance.get(), first);
    EXPECT_EQ(w.engine().device().sleepTimeout, SleepTimeout::NeverSleep);
    w.world().loadScene(1, [](Engine& engine) {
        // The second object carries its own manager and facade, as a scene that is loaded again
        // would. The whole object must go, not just the second facade, and Instance must keep
        // pointing to the first.
        GameObject& dup = engine.createObject("Ads (2)");
        AdmobManager& m = dup.addComponent<AdmobManager>();
        AdsController& c = dup.addComponent<AdsController>();
        c._admobManager = Ref<AdmobManager>(m);
    });
    w.frames(2);
    EXPECT_EQ(AdsController::Instance.get(), first);
    EXPECT_EQ(w.engine().find("Ads (2)"), nullptr);
    EXPECT_NE(w.engine().find("Ads"), nullptr);
    w.engine().quit();
    // Quitting hands the sleep setting back to the system after the facade had kept the screen
    // awake.
    EXPECT_EQ(w.engine().device().sleepTimeout, SleepTimeout::SystemSetting);
}

TEST(FacadeSettings, WithoutRecordsRewardingRequestsCallNeitherCallback) {
    AdsWorld w;
    // Only the rewarded records are cleared. A bad slot index reports a failure, but a missing
    // record list reports nothing, so a caller must not wait for one of the callbacks.
    w.build([](AdmobManager& m, AdsController&) { m._RewardedAdUnit.clear(); });
    bool called = false;
    w.facade().ShowRewardedAd(
        0, [&] { called = true; }, [&] { called = true; });
    w.facade().ShowRewarded_Loading(
        0, [&] { called = true; }, [&] { called = true; }, false, false, false);
    // Seven seconds outlast a full countdown, so a callback made at its end would be noticed too.
    w.seconds(7.0);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace hunt::test

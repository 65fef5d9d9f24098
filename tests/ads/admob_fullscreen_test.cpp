// Interstitial, rewarded and rewarded-interstitial slots: reload after close and failed show, rewards only
// when earned, failure callbacks called synchronously, the unexpected load outcome.

#include <gtest/gtest.h>

#include "support/ads_world.h"

namespace hunt::test {
namespace {

// Starts each test with an ad loaded in slot 0 of the three formats and an empty log. Tests change
// the simulated network's behaviour per format, call the manager, then let simulated time run
// until the outcome shows.
class FullScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // The app-open ad stays out of the way: it never fills here.
        w.network().behaviour(AdFormat::AppOpen).fillRate = 0.0;
        w.build();
        // A fatal failure here makes gtest skip the test body, so tests may rely on the three
        // slots being filled.
        ASSERT_TRUE(w.runUntil([&] {
            AdmobManager& m = w.manager();
            return m._interstitialAd[0] && m._rewardedAd[0] && m._rewardedIntertitialAd[0];
        }));
        // Drops the lines logged while loading, so counts cover only the test's own. The network's
        // request counts are not reset here, which is why tests compare them with a `before`
        // value.
        w.log().clear();
    }
    AdsWorld w;
};

// The new request must already be counted when the closing line is seen, and there must be exactly
// one.
TEST_F(FullScreen, InterstitialClosedRequestsTheNextOneAtOnce) {
    const int before = w.network().loadRequests(AdFormat::Interstitial);
    w.manager().ShowInterstitialAd(0);
    EXPECT_TRUE(w.network().fullScreenAdShowing());
    ASSERT_TRUE(w.runUntil(
        [&] { return w.log().count(AdsWorld::status("Interstitial ad 0 full screen content closed. ")); }));
    EXPECT_EQ(w.network().loadRequests(AdFormat::Interstitial), before + 1);
    // A filled slot is not enough: the ad in it must also be one that can be shown.
    ASSERT_TRUE(w.runUntil(
        [&] { return w.manager()._interstitialAd[0] && w.manager()._interstitialAd[0]->canShowAd(); }));
}

// An empty slot and an index outside the slots each log their own line, the latter naming the
// index it was given.
TEST_F(FullScreen, InterstitialNotReadyRequestsOne) {
    w.manager().DestroyInterstitialAd(0);
    w.manager().ShowInterstitialAd(0);
    EXPECT_EQ(w.log().count(AdsWorld::status("Interstitial ad 0 is not ready yet.")), 1);
    w.manager().ShowInterstitialAd(4);
    EXPECT_EQ(w.log().count(AdsWorld::status("Interstitial Ad 4 is Out of bound")), 1);
}

// The failure callback notes the request count at the moment it runs. One more request after the
// call returns proves that the callback came first.
TEST_F(FullScreen, RewardedNotReadyCallsFailedOnceSynchronouslyBeforeTheRequest) {
    w.manager().DestroyRewardedlAd(0);
    int failed = 0;
    // If the callback never ran, -1 would make the check below expect 0 requests, which the ad
    // loaded in SetUp rules out.
    int requestsAtFailure = -1;
    bool rewarded = false;
    w.manager().ShowRewardedAd(
        0, [&] { rewarded = true; },
        [&] {
            ++failed;
            requestsAtFailure = w.network().loadRequests(AdFormat::Rewarded);
        });
    // No frame has run since the call, so the callback can only have come from inside it.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(w.network().loadRequests(AdFormat::Rewarded), requestsAtFailure + 1);
    // Time enough for a late reward or a second failure to turn up; neither may.
    w.seconds(8.0);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(failed, 1);
}

TEST_F(FullScreen, RewardedRewardsOnlyWhenWatchedToTheEnd) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched to the end" : "closed early");
        // On the second pass this waits for the ad that replaces the one shown in the first.
        ASSERT_TRUE(w.runUntil(
            [&] { return w.manager()._rewardedAd[0] && w.manager()._rewardedAd[0]->canShowAd(); }));
        w.network().behaviour(AdFormat::Rewarded).watchedToEnd = watched;
        int rewards = 0;
        w.manager().ShowRewardedAd(
            0, [&] { ++rewards; }, nullptr);
        EXPECT_EQ(rewards, 0);  // never inside the call
        ASSERT_TRUE(w.runUntil([&] { return !w.network().fullScreenAdShowing(); }));
        // One more frame after the ad has gone, so a reward delivered late is counted in both
        // cases.
        w.frames(1);
        EXPECT_EQ(rewards, watched ? 1 : 0);
        // At least one, because the log carries over from the first pass to the second.
        EXPECT_GE(w.log().count(AdsWorld::status("Rewarded ad full screen content closed.")), 1);
    }
}

// Index 5 gets the same line as a slot that is not ready and calls the failure callback once,
// before any frame runs. The null reward callback is never needed.
TEST_F(FullScreen, RewardedInterstitialOutOfRangeFailsWithoutARequest) {
    const int before = w.network().loadRequests(AdFormat::RewardedInterstitial);
    int failed = 0;
    w.manager().ShowRewarded_InterstitalAd(5, nullptr, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(w.log().count(AdsWorld::status("Rewarded_Interstitalad is not ready yet, failed.")), 1);
    EXPECT_EQ(w.network().loadRequests(AdFormat::RewardedInterstitial), before);
}

TEST_F(FullScreen, RewardedInterstitialGrantsWithItsShownEvent) {
    int rewards = 0;
    w.manager().ShowRewarded_InterstitalAd(0, [&] { ++rewards; });
    ASSERT_TRUE(w.runUntil([&] { return rewards == 1; }));
    EXPECT_EQ(w.log().count(AdsWorld::status("RewardedInterstital ad granted a reward: 1")), 1);
    bool shown = false;
    // Picks the Show event by its name and ad type, then compares the ad id. The parameter is
    // optional, so it is tested before it is read.
    for (const AnalyticsEvent& e : w.analytics().events()) {
        if (e.name == "Ad Action = Show" && e.parameter &&
            e.parameter->first == ", Ad Type = RewardedInterstitial ")
            shown = e.parameter->second == std::string(", RewardedInterstitial Ad Id = ") +
                                               AdmobManager::kTestRewardedInterstitialId;
    }
    EXPECT_TRUE(shown);
}

// An ad that was ready but fails to open is logged and replaced by one new request. Both callbacks
// set the same flag, so a call to either fails the test.
TEST_F(FullScreen, FailedToOpenReloadsWithoutCallingBack) {
    w.network().behaviour(AdFormat::Rewarded).failToOpen = true;
    const int before = w.network().loadRequests(AdFormat::Rewarded);
    bool called = false;
    w.manager().ShowRewardedAd(
        0, [&] { called = true; }, [&] { called = true; });
    w.frames(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(w.log().contains("Rewarded ad failed to open full screen content with error : Code: 0"));
    EXPECT_EQ(w.network().loadRequests(AdFormat::Rewarded), before + 1);
}

TEST_F(FullScreen, LoadWithNeitherAdNorErrorLeavesTheSlotEmpty) {
    // One row per format: how to request an ad, how to tell that its slot is empty, and the status
    // line expected. The lines keep their uneven spacing and spelling because they are looked up
    // in the log as written.
    struct Case {
        AdFormat format;
        std::function<void(AdmobManager&)> request;
        std::function<bool(AdmobManager&)> empty;
        std::string line;
    };
    const std::vector<Case> cases = {
        {AdFormat::Interstitial, [](AdmobManager& m) { m.RequestAndLoadInterstitialAd(0); },
         [](AdmobManager& m) { return !m._interstitialAd[0]; },
         "Unexpected error: Interstitial ad  0 load event fired with null ad and null error."},
        {AdFormat::Rewarded, [](AdmobManager& m) { m.RequestAndLoadRewardedAd(0); },
         [](AdmobManager& m) { return !m._rewardedAd[0]; },
         "Unexpected error: Rewarded load event fired with null ad and null error."},
        {AdFormat::RewardedInterstitial, [](AdmobManager& m) { m.RequestAndLoadRewarded_InterstitalAd(0); },
         [](AdmobManager& m) { return !m._rewardedIntertitialAd[0]; },
         "RewardedInterstital ad failed to load."},
        {AdFormat::AppOpen, [](AdmobManager& m) { m.LoadAppOpenAd(); },
         [](AdmobManager& m) { return !m._appOpenAd; },
         "Unexpected error: App open ad load event fired with  null ad and null error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(adFormatName(c.format)));
        AdFormatBehaviour& b = w.network().behaviour(c.format);
        // No fill means no ad, and the Empty failure means no error either, which is the outcome
        // under test.
        b.fillRate = 0.0;
        b.failure = LoadFailure::Empty;
        c.request(w.manager());
        w.seconds(1.0);
        EXPECT_EQ(w.log().count(AdsWorld::status(c.line)), 1);
        // SetUp had filled the first three slots, so for them this also shows that the earlier ad
        // is gone.
        EXPECT_TRUE(c.empty(w.manager()));
    }
}

// With a latency of 1 second, requests at 0 and 0.5 seconds are both under way at once and land at
// about 1.0 and 1.5.
TEST_F(FullScreen, OverlappingRequestsKeepTheLastAdAndDestroyTheOneItReplaces) {
    w.manager().DestroyInterstitialAd(0);
    w.network().behaviour(AdFormat::Interstitial).latencySeconds = 1.0;
    w.manager().RequestAndLoadInterstitialAd(0);
    w.seconds(0.5);
    w.manager().RequestAndLoadInterstitialAd(0);  // the slot is still empty: nothing to destroy
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._interstitialAd[0] != nullptr; }));
    // Holding a reference keeps the first ad alive after the slot lets go of it, so its state can
    // still be read.
    const std::shared_ptr<FullScreenAd> first = w.manager()._interstitialAd[0];
    // The second ad is due about 0.5 seconds after the first, so 0.6 takes the test just past its
    // arrival.
    w.seconds(0.6);
    ASSERT_NE(w.manager()._interstitialAd[0], nullptr);
    EXPECT_NE(w.manager()._interstitialAd[0], first);
    EXPECT_TRUE(first->destroyed());
    EXPECT_FALSE(w.manager()._interstitialAd[0]->destroyed());
}

TEST_F(FullScreen, PaidStringsOfEveryFormat) {
    w.network().behaviour(AdFormat::Rewarded).paidMicros = 1500;
    // Only the rewarded format has its currency set; the interstitial line expected below relies
    // on USD being the default.
    w.network().behaviour(AdFormat::Rewarded).currencyCode = "USD";
    w.network().behaviour(AdFormat::Interstitial).paidMicros = 3000000000LL;  // wraps in the 32-bit parameter
    w.manager().ShowRewardedAd(0, nullptr, nullptr);
    // The rewarded ad has to be off the screen before the interstitial is shown, which also fixes
    // the order of the paid events.
    ASSERT_TRUE(w.runUntil([&] { return !w.network().fullScreenAdShowing(); }));
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._interstitialAd[0] != nullptr; }));
    w.manager().ShowInterstitialAd(0);
    w.frames(2);
    EXPECT_EQ(w.log().count(AdsWorld::status("Rewarded ad paid 1500 USD.")), 1);
    EXPECT_EQ(w.log().count(AdsWorld::status("Interstitial ad  0 paid 3000000000 USD.")), 1);
    std::vector<std::pair<std::string, std::string>> paid;
    for (const AnalyticsEvent& e : w.analytics().events()) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix whatever currency follows it.
        if (e.name.rfind("adValue.CurrencyCode = ", 0) == 0 && e.parameter)
            paid.emplace_back(e.parameter->first, e.parameter->second);
    }
    // Fatal, since the checks below index both entries.
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].first, ", adValue.Value = 1500");
    EXPECT_EQ(paid[0].second,
              std::string(", Formate = Rewarded video, Rewarded Ad Id = ") + AdmobManager::kTestRewardedId);
    // The log keeps the full amount, while the event's 32-bit value wraps: 3000000000 - 4294967296
    // = -1294967296.
    EXPECT_EQ(paid[1].first, ", adValue.Value = -1294967296");
    EXPECT_EQ(paid[1].second, std::string(", Formate = Interstitial, Interstitial Ad Id = ") +
                                  AdmobManager::kTestInterstitialId);
}

}  // namespace
}  // namespace hunt::test

// Bad days at the ad network, through the real game: the scenes, their buttons and the ads objects the
// launch scene builds, over a network that fails, throttles, caps, expires, reorders and has users click
// away. In each, the game takes the right fallback, pays every reward once, never puts an ad over another,
// shows no app-open ad on the return from a full-screen ad or a click, and stands still behind a
// full-screen ad.

#include <gtest/gtest.h>

#include "support/game_road.h"

namespace hunt::test {
namespace {

class BadDay : public GameRoad {
  protected:
    // Every activity passes here: full-screen ads never overlap, and app-open ads are counted.
    void watch(const AdActivity& a) override {
        if (a.kind == AdActivity::Kind::Shown) {
            EXPECT_EQ(onScreen, 0) << "an ad went up over another";
            ++onScreen;
            if (a.format == AdFormat::AppOpen) appOpenShownAt.push_back(now());
        }
        if (a.kind == AdActivity::Kind::Closed && onScreen > 0) --onScreen;
        if (a.kind == AdActivity::Kind::AppState && a.detail == "Foreground") returnsAt.push_back(now());
    }
    // App-open ads shown within a few seconds of a return to the foreground.
    int appOpenOnReturn() {
        int n = 0;
        for (double back : returnsAt) {
            for (double shown : appOpenShownAt)
                n += shown >= back && shown < back + 2.0 ? 1 : 0;
        }
        return n;
    }

    int onScreen = 0;
    std::vector<double> appOpenShownAt;
    std::vector<double> returnsAt;
};

TEST_F(BadDay, AnOutageMidLevelFallsBackFormatByFormatAndPaysEachRewardOnce) {
    start();
    intoFirstLevel();
    winTheLevel();
    ASSERT_TRUE(runUntil([&] {
        AdmobManager& m = manager();
        return m._rewardedAd[0] && m._rewardedIntertitialAd[0] && m._interstitialAd[0] &&
               !network->fullScreenAdShowing();
    }));
    // The network goes down now, for a minute.
    AdScheduleEntry outage;
    ASSERT_EQ(app::parseAdSetting(
                  "all@" + std::to_string(now()) + "-" + std::to_string(now() + 60) + ":fill=0,error=network",
                  outage),
              std::nullopt);
    network->config().schedule.push_back(outage);
    const int before = cash();

    struct Step {
        AdFormat shown;  // Banner: nothing shows
        int paid;        // cash the press earns
    };
    // What loaded before the outage shows, one format after the other; each reload fails meanwhile.
    for (const Step& step : {Step{AdFormat::Rewarded, 500}, Step{AdFormat::RewardedInterstitial, 500},
                             Step{AdFormat::Interstitial, 500}, Step{AdFormat::Banner, 0}}) {
        SCOPED_TRACE(std::string(adFormatName(step.shown)));
        const int was = cash();
        ASSERT_TRUE(press("WinCashRewardButton"));
        if (step.shown == AdFormat::Banner) {
            EXPECT_FALSE(network->fullScreenAdShowing());
            EXPECT_TRUE(w.engine().find("AdNotAvailablePanel"));
        } else {
            EXPECT_TRUE(showing(step.shown));
        }
        ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
        w.seconds(1.5);
        EXPECT_EQ(cash() - was, step.paid);
    }
    EXPECT_EQ(cash() - before, 1500);
    EXPECT_GE(network->report(AdFormat::Rewarded).failures.at("network error"), 1);
    EXPECT_GE(network->report(AdFormat::RewardedInterstitial).failures.at("network error"), 1);

    // After the outage, the next press asks again; the one after shows the rewarded interstitial it got.
    w.seconds(60.0);
    ASSERT_TRUE(press("WinCashRewardButton"));
    ASSERT_TRUE(runUntil([&] { return manager()._rewardedIntertitialAd[0] != nullptr; }));
    ASSERT_TRUE(press("WinCashRewardButton"));
    EXPECT_TRUE(showing(AdFormat::RewardedInterstitial));
    ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
    w.frames(3);
    EXPECT_EQ(cash() - before, 2000);
}

TEST_F(BadDay, ThrottledAndCappedInterstitialsLeaveSceneChangesWithoutAnAdAndTheGameGoesOn) {
    start({"interstitial:throttle=1/600", "rewarded:cap=1/600"});
    intoFirstLevel();  // the scene change shows the preloaded interstitial; its reload is throttled
    EXPECT_EQ(network->report(AdFormat::Interstitial).impressions, 1);
    ASSERT_TRUE(
        runUntil([&] { return network->report(AdFormat::Interstitial).failures.count("throttled") > 0; }));
    EXPECT_EQ(manager()._interstitialAd[0], nullptr);

    winTheLevel();
    const int loads = w.engine().scenes().loadCount();
    ASSERT_TRUE(press("WinRestartButton"));
    ASSERT_TRUE(runUntil([&] { return press("BriefingOkButton"); }, 10.0));  // no interstitial on the way
    EXPECT_EQ(w.engine().scenes().loadCount(), loads + 1);
    EXPECT_EQ(network->report(AdFormat::Interstitial).impressions, 1);

    // One rewarded impression uses the cap: the reload gets the network's "no fill", and the reward
    // falls back to the rewarded interstitial.
    winTheLevel();
    EXPECT_EQ(cashFrom("WinCashRewardButton"), 500);  // the rewarded ad
    w.seconds(1.0);
    EXPECT_EQ(network->report(AdFormat::Rewarded).failures.at("frequency cap"), 1);
    EXPECT_EQ(cashFrom("WinCashRewardButton"), 500);  // the rewarded interstitial
    EXPECT_EQ(network->report(AdFormat::RewardedInterstitial).impressions, 1);
}

TEST_F(BadDay, AClickOnAnInterstitialLeavesTheGameAndTheReturnShowsNoAppOpenAd) {
    start({"interstitial:click=1,away=6"});
    intoMenu();
    ASSERT_TRUE(press("Mode1Level1Button"));
    ASSERT_TRUE(runUntil([&] { return network->appState() == AppState::Background; }));
    // Away, the game is suspended: the scene change waits for the player's return.
    const int loads = w.engine().scenes().loadCount();
    ASSERT_TRUE(runUntil([&] { return network->appState() == AppState::Foreground; }, 10.0));
    EXPECT_EQ(w.engine().scenes().loadCount(), loads);
    EXPECT_EQ(w.engine().scenes().activeSceneBuildIndex(), scene::kMainMenu);
    w.frames(3);
    // Back in the game, the interstitial is still up, and nothing went over it.
    EXPECT_TRUE(showing(AdFormat::Interstitial));
    ASSERT_TRUE(runUntil([&] { return press("BriefingOkButton"); }));
    ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
    EXPECT_EQ(appOpenOnReturn(), 0);
    EXPECT_EQ(network->report(AdFormat::Interstitial).clicks, 1);
    // The suppression lasts one return: the next one shows the app-open ad the manager holds.
    network->sendToBackground();
    w.frames(2);
    network->bringToForeground();
    w.frames(2);
    EXPECT_TRUE(showing(AdFormat::AppOpen));
}

TEST_F(BadDay, AClickOnABannerOrTheAppOpenAdReturnsWithoutAnAppOpenAdAndWithTheBanners) {
    start({"banner:click=1,away=5"});
    intoMenu();
    // The menu's top banner is clicked two seconds after it appears.
    ASSERT_TRUE(runUntil([&] { return network->report(AdFormat::Banner).clicks == 1; }));
    ASSERT_TRUE(runUntil([&] { return !returnsAt.empty(); }, 10.0));
    w.seconds(1.0);
    EXPECT_EQ(appOpenOnReturn(), 0);
    EXPECT_FALSE(network->fullScreenAdShowing());

    // Now the app-open ad on a return is clicked: the return from that click must leave it on screen,
    // and its close must bring the top banner back.
    network->config().schedule.clear();
    network->behaviour(AdFormat::AppOpen).clickRate = 1.0;
    network->behaviour(AdFormat::AppOpen).awaySeconds = 3.0;
    network->sendToBackground();
    w.frames(2);
    network->bringToForeground();
    ASSERT_TRUE(runUntil([&] { return showing(AdFormat::AppOpen); }, 2.0));
    EXPECT_FALSE(manager()._bannerViews[0]->visible());
    ASSERT_TRUE(runUntil([&] { return returnsAt.size() == 3; }, 10.0));
    w.frames(3);
    EXPECT_TRUE(showing(AdFormat::AppOpen));
    ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }, 10.0));
    w.frames(2);
    EXPECT_TRUE(manager()._bannerViews[0]->visible());
    EXPECT_EQ(network->report(AdFormat::AppOpen).impressions, 2);
}

// An expired ad cannot be shown, and the SDK says so: the request goes on to the next format of its chain
// and pays, the stale slot reloads, and the next request has a fresh rewarded ad again.
TEST_F(BadDay, AnExpiredRewardedAdIsPassedOverForTheNextFormatAndItsSlotReloads) {
    start({"rewarded:lifetime=30"});
    intoFirstLevel();
    winTheLevel();
    w.seconds(30.0);
    ASSERT_TRUE(manager()._rewardedAd[0] && network->secondsToExpiry(*manager()._rewardedAd[0]) <= 0.0);
    EXPECT_FALSE(manager()._rewardedAd[0]->canShowAd());
    ASSERT_TRUE(manager()._rewardedIntertitialAd[0] && manager()._rewardedIntertitialAd[0]->canShowAd());
    const int requests = network->loadRequests(AdFormat::Rewarded);
    const int was = cash();
    ASSERT_TRUE(press("WinCashRewardButton"));
    EXPECT_TRUE(showing(AdFormat::RewardedInterstitial));
    EXPECT_EQ(network->loadRequests(AdFormat::Rewarded), requests + 1);
    ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
    w.frames(3);
    EXPECT_EQ(cash() - was, 500);
    EXPECT_EQ(network->report(AdFormat::Rewarded).failures.count("ad expired"), 0u);
    ASSERT_TRUE(runUntil([&] { return manager()._rewardedAd[0] && manager()._rewardedAd[0]->canShowAd(); }));
    EXPECT_EQ(cashFrom("WinCashRewardButton"), 500);
    EXPECT_EQ(cash() - was, 1000);
}

// Ads that expire five seconds after they load, asked for every ten seconds: every request pays, from
// whatever format is fresh, and with nothing fresh the player hears that no ad is available.
TEST_F(BadDay, ShortLivedAdsNeverLeaveARewardRequestUnanswered) {
    start({"rewarded:lifetime=5"});
    intoMenu();
    int paid = 0;
    int answered = 0;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        w.seconds(10.0);
        const int was = cash();
        ASSERT_TRUE(press("RewardVideoButton"));
        const bool shown = network->fullScreenAdShowing();
        const bool refused = w.engine().find("AdNotAvailablePanel") != nullptr;
        EXPECT_TRUE(shown || refused);
        answered += shown || refused ? 1 : 0;
        ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
        w.frames(3);
        paid += cash() > was ? 1 : 0;
    }
    EXPECT_EQ(answered, 7);
    EXPECT_GE(paid, 6);
    EXPECT_EQ(network->report(AdFormat::Rewarded).failures.count("ad expired"), 0u);
}

TEST_F(BadDay, EveryRewardOrderPaysTheMenusVideoOnce) {
    for (const char* order : {"rewarded:reward-order=after-close,paid-order=before-impression",
                              "rewarded:reward-order=random,paid-order=random"}) {
        SCOPED_TRACE(order);
        restart();
        start({order});
        intoMenu();
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(
                runUntil([&] { return manager()._rewardedAd[0] && manager()._rewardedAd[0]->canShowAd(); }));
            EXPECT_EQ(cashFrom("RewardVideoButton"), 1000);
        }
    }
}

TEST_F(BadDay, TheGameStandsStillBehindAFullScreenAdAndRunsBehindItWhenAsked) {
    for (const bool runBehind : {false, true}) {
        SCOPED_TRACE(runBehind);
        restart();
        start({}, !runBehind);
        intoFirstLevel();
        ASSERT_TRUE(runUntil(
            [&] { return manager()._interstitialAd[0] && manager()._interstitialAd[0]->canShowAd(); }));
        // The first deer bolts for the failure zone as soon as play starts.
        GameObject* deer = w.engine().find("Deer 1");
        ASSERT_NE(deer, nullptr);
        AdsController::Instance->ShowInterstitial(0);
        ASSERT_TRUE(showing(AdFormat::Interstitial));
        const Vec3 from = deer->transform().position();
        const double gameTime = w.engine().time().time;
        w.seconds(3.0);
        const float moved = glm::length(deer->transform().position() - from);
        if (runBehind) {
            EXPECT_GT(moved, 1.f);
            EXPECT_NEAR(w.engine().time().time - gameTime, 3.0, 0.05);
        } else {
            EXPECT_EQ(moved, 0.f);
            EXPECT_EQ(w.engine().time().time, gameTime);
            // The SDK's events still arrive: the ad's impression was paid for.
            EXPECT_EQ(network->report(AdFormat::Interstitial).revenueMicros.at("USD"), 3000);
        }
        ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
        EXPECT_FALSE(w.engine().applicationPaused());
        w.seconds(0.5);
        EXPECT_GT(glm::length(deer->transform().position() - from), moved);
    }
}

TEST_F(BadDay, ABannerWhoseRefreshFailedShowsAgainAfterAHide) {
    start({"banner:refresh=5"});
    intoFirstLevel();
    ASSERT_TRUE(press("PauseButton"));  // the medium rectangle beside the pause panel
    ASSERT_TRUE(runUntil([&] { return manager()._bannerLoaded[2]; }));
    BannerView& mrect = *manager()._bannerViews[2];
    EXPECT_TRUE(mrect.visible());
    network->behaviour(AdFormat::Banner).fillRate = 0.0;
    ASSERT_TRUE(runUntil(
        [&] { return w.log().contains("_bannerViews 2 Banner ad failed to load with error: No fill."); }));
    EXPECT_TRUE(mrect.visible());  // the failed refresh kept its creative
    ASSERT_TRUE(press("PauseResumeButton"));
    w.frames(2);
    EXPECT_FALSE(mrect.visible());
    ASSERT_TRUE(press("PauseButton"));
    w.frames(2);
    EXPECT_TRUE(mrect.visible());
    EXPECT_TRUE(manager()._bannerLoaded[2]);
}

}  // namespace
}  // namespace hunt::test

// The app-open ad: the start-up window, returns to the foreground, expiry, and the suppression after
// another full-screen ad.

#include <gtest/gtest.h>

#include "support/ads_world.h"

namespace hunt::test {
namespace {

// Changes only the app-open load time; the other formats keep the setup's defaults. The tests use
// it to place the load inside or outside the start-up window.
AdsSetup appOpenLatency(double seconds) {
    AdsSetup setup;
    setup.network.formats[static_cast<std::size_t>(AdFormat::AppOpen)].latencySeconds = seconds;
    return setup;
}

// Follows one ad from load to close, together with a banner that is asked for before the ad
// appears.
TEST(AppOpen, LoadedInsideTheStartUpWindowIsShownAndHidesTheWantedBanners) {
    // Initialisation takes about half a second here, so a 1.5 s load lands about 2 s after start-up.
    AdsWorld w(appOpenLatency(1.5));
    w.build();
    // Asked for before the ad is up, so slot 0 is already wanted when the ad hides the banners.
    // Its own load then finishes beneath the ad and must not make it visible.
    w.facade().ShowBanner_Top();
    ASSERT_TRUE(w.runUntil([&] { return w.network().fullScreenAdShowing(); }, 3.0));
    EXPECT_LT(w.now(), 3.0);
    EXPECT_EQ(w.network().adOnScreen()->format(), AdFormat::AppOpen);
    EXPECT_TRUE(w.manager().showFirstOpen);
    EXPECT_EQ(w.log().count(AdsWorld::status("Showing app open ad.")), 1);
    // The log holds "False" twice although the field is true by now, so these lines don't tell its
    // current value.
    EXPECT_EQ(w.log().count(AdsWorld::status("showFirstOpen = False")), 2);
    EXPECT_TRUE(w.manager()._bannerShowingForAppOpen[0]);
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._bannerLoaded[0]; }));
    EXPECT_FALSE(w.manager()._bannerViews[0]->visible());

    ASSERT_TRUE(w.runUntil([&] { return !w.network().fullScreenAdShowing(); }));
    // One frame lets the manager handle the close, which brings the banner back and clears its
    // flag.
    w.frames(1);
    EXPECT_EQ(w.log().count(AdsWorld::status("App open ad full screen content closed.")), 1);
    EXPECT_TRUE(w.manager()._bannerViews[0]->visible());
    EXPECT_FALSE(w.manager()._bannerShowingForAppOpen[0]);
    // A new one is asked for; it is held, not shown, since the first one has been offered.
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._appOpenAd && w.manager()._appOpenAd->canShowAd(); }));
    w.seconds(1.0);
    // The total is still 1, the ad shown at start-up, although a second one has been ready for a
    // second.
    EXPECT_EQ(w.count(AdActivity::Kind::Shown, AdFormat::AppOpen), 1);
}

// About half a second of initialisation plus a 10 s load ends near 10.5 s, well after the start-up
// window has closed.
TEST(AppOpen, LoadedAfterTheWindowIsHeldUntilTheFirstReturnToTheForeground) {
    AdsWorld w(appOpenLatency(10.0));
    w.build();
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._appOpenAd != nullptr; }, 15.0));
    EXPECT_FALSE(w.manager().CanShowAppopenAtStartup);
    w.seconds(1.0);
    EXPECT_EQ(w.count(AdActivity::Kind::Shown, AdFormat::AppOpen), 0);

    // Going to the background must only be logged; the held ad is shown on the way back.
    w.network().sendToBackground();
    w.frames(1);
    EXPECT_EQ(w.log().count(AdsWorld::status("App State changed to : Background")), 1);
    EXPECT_EQ(w.count(AdActivity::Kind::Shown, AdFormat::AppOpen), 0);
    w.network().bringToForeground();
    w.frames(3);
    EXPECT_EQ(w.log().count(AdsWorld::status("App State changed to : Foreground")), 1);
    EXPECT_EQ(w.count(AdActivity::Kind::Shown, AdFormat::AppOpen), 1);
}

// Expiry is judged by the device clock, which the test can move without running hours of frames.
TEST(AppOpen, AHeldAdOlderThanFourHoursIsReplacedNotShown) {
    AdsWorld w(appOpenLatency(10.0));
    w.build();
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._appOpenAd != nullptr; }, 15.0));
    // Taken as a baseline, so that the later check counts only the request made on return.
    const int requests = w.network().loadRequests(AdFormat::AppOpen);
    w.network().sendToBackground();
    w.frames(1);
    // 4 * 3600 + 60 is 14460 s, just past the limit of 14400 s.
    w.engine().device().clockOffsetSeconds += 4 * 3600 + 60;  // 4 h 1 min in a pocket
    // Cleared so that the counts below cover only what the return to the foreground writes.
    w.log().clear();
    w.network().bringToForeground();
    w.frames(2);
    EXPECT_EQ(w.log().count(AdsWorld::status("Destroying app open ad.")), 1);
    EXPECT_EQ(w.log().count(AdsWorld::status("App open ad is not ready yet.")), 1);
    // The stale ad is destroyed and exactly one replacement is requested, but this return shows
    // nothing, as the replacement has yet to load.
    EXPECT_EQ(w.network().loadRequests(AdFormat::AppOpen), requests + 1);
    EXPECT_EQ(w.count(AdActivity::Kind::Shown, AdFormat::AppOpen), 0);
}

// The fill rate stays at 0, so the second request cannot succeed either; the test checks only that
// returning makes one, 1 becoming 2.
TEST(AppOpen, ForegroundAfterAFailedLoadRequestsAgain) {
    AdsSetup setup = appOpenLatency(0.5);
    setup.network.formats[static_cast<std::size_t>(AdFormat::AppOpen)].fillRate = 0.0;
    AdsWorld w(setup);
    w.build();
    ASSERT_TRUE(w.runUntil([&] { return w.count(AdActivity::Kind::LoadFailed, AdFormat::AppOpen) == 1; }));
    EXPECT_TRUE(w.log().contains("App open ad failed to load an ad with error : Code: 3, Message: No fill."));
    w.network().sendToBackground();
    w.network().bringToForeground();
    w.frames(2);
    EXPECT_EQ(w.log().count(AdsWorld::status("App open ad is not ready yet.")), 1);
    EXPECT_EQ(w.network().loadRequests(AdFormat::AppOpen), 2);
}

// The suppression is used up by one return: showing the interstitial sets canShowAppOpen to false,
// the first return skips the ad and sets it back to true, and the second return shows it.
TEST(AppOpen, NoAppOpenAdOnTheFirstReturnAfterAFullScreenAd) {
    AdsWorld w(appOpenLatency(10.0));
    w.build();
    // Both ads must be loaded first; otherwise the first return could show nothing merely because
    // no app-open ad was ready.
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._appOpenAd && w.manager()._interstitialAd[0]; }, 15.0));
    w.facade().ShowInterstitial(0);
    EXPECT_FALSE(w.manager().canShowAppOpen);
    ASSERT_TRUE(w.runUntil([&] { return !w.network().fullScreenAdShowing(); }));

    // Both changes happen before a frame runs, so the manager handles the whole round trip in the
    // frames that follow.
    w.network().sendToBackground();
    w.network().bringToForeground();
    w.frames(2);
    EXPECT_EQ(w.count(AdActivity::Kind::Shown, AdFormat::AppOpen), 0);
    EXPECT_TRUE(w.manager().canShowAppOpen);

    w.network().sendToBackground();
    w.network().bringToForeground();
    w.frames(2);
    EXPECT_EQ(w.count(AdActivity::Kind::Shown, AdFormat::AppOpen), 1);
}

// A 0.5 s load falls inside the start-up window, so the ad shows and pays without any call from
// the test.
TEST(AppOpen, PaidEventCarriesTheAppOpenIdAndTheCurrency) {
    AdsSetup setup = appOpenLatency(0.5);
    auto& b = setup.network.formats[static_cast<std::size_t>(AdFormat::AppOpen)];
    // The amount is in millionths of the currency unit, so 2500 is 0.0025 EUR. The event carries
    // the raw 2500, not the converted amount.
    b.paidMicros = 2500;
    b.currencyCode = "EUR";
    AdsWorld w(setup);
    w.build();
    ASSERT_TRUE(w.runUntil([&] { return w.count(AdActivity::Kind::Paid, AdFormat::AppOpen) == 1; }));
    ASSERT_FALSE(w.analytics().events().empty());
    const AnalyticsEvent& e = w.analytics().events().back();
    EXPECT_EQ(e.name, "adValue.CurrencyCode = EUR");
    ASSERT_TRUE(e.parameter);
    EXPECT_EQ(e.parameter->first, ", adValue.Value = 2500");
    EXPECT_EQ(e.parameter->second,
              std::string(", Formate = AppOpen, _AppOpen AdId = ") + AdmobManager::kTestAppOpenId);
}

// While the manager lives, going to the background writes an "App State changed" line; its absence
// after the destruction shows that the handler is gone.
TEST(AppOpen, DestroyingTheManagerUnsubscribesFromTheNotifier) {
    AdsWorld w;
    w.build();
    ASSERT_TRUE(w.runUntil([&] { return AdmobManager::_isInitialized == true; }));
    w.engine().destroy(w.manager().gameObject());
    // Lets the destruction finish before the log is cleared, so that nothing written during it
    // counts below.
    w.frames(1);
    w.log().clear();
    w.network().sendToBackground();
    w.frames(2);
    EXPECT_FALSE(w.log().contains("App State changed"));
}

}  // namespace
}  // namespace hunt::test

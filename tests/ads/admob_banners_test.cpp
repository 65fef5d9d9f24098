// Banner slots: created on first show, visible only while wanted, blank after a failed load, hidden
// together under an app-open ad.

#include <gtest/gtest.h>

#include "support/ads_world.h"

namespace hunt::test {
namespace {

// Each test starts with the ads initialised, no full-screen ad on screen and an empty log.
// Analytics events and network activity are not cleared, so tests must allow for those left by the
// start-up ad.
class Banners : public ::testing::Test {
  protected:
    explicit Banners(AdsSetup setup = {}) : w(setup) {}
    void SetUp() override {
        w.build();
        // Initialisation has to finish before the wait for the app-open ad, which is loaded, shown
        // and closed only after it.
        ASSERT_TRUE(w.runUntil([&] { return AdmobManager::_isInitialized == true; }));
        // Let the start-up app-open ad come and go, so that it hides nothing in these tests.
        ASSERT_TRUE(w.runUntil([&] { return w.count(AdActivity::Kind::Closed, AdFormat::AppOpen) == 1; }));
        w.log().clear();
    }
    // Null while the slot has no view. The manager keeps ownership, and destroying a banner drops
    // the view, so fetch the pointer again after such a call instead of keeping it.
    BannerView* view(int i) { return w.manager()._bannerViews[static_cast<std::size_t>(i)].get(); }
    AdsWorld w;
};

// Hiding does not cancel the load. It only clears the wanted flag, which decides visibility when
// the load completes.
TEST_F(Banners, ShowThenHideBeforeTheLoadCompletesShowsNothing) {
    w.facade().ShowBanner_Admob(2);
    w.facade().HideBanner_Admob(2);
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._bannerLoaded[2]; }));
    w.frames(2);
    EXPECT_FALSE(view(2)->visible());
    EXPECT_FALSE(w.manager()._bannerShowing[2]);
    // Zero events means the banner was not visible even for a moment between loading and the
    // check.
    EXPECT_EQ(w.count(AdActivity::Kind::BannerVisible, AdFormat::Banner), 0);
    // The view was built from the slot's record: a medium rectangle at the bottom left.
    EXPECT_EQ(view(2)->size(), AdSize::MediumRectangle());
    EXPECT_EQ(view(2)->position(), AdPosition::BottomLeft);
}

// The last call before the load completes decides: show, hide, show leaves the slot wanted.
TEST_F(Banners, ShowHideShowBeforeTheLoadEndsVisible) {
    w.facade().ShowBanner_Admob(0);
    w.facade().HideBanner_Admob(0);
    w.facade().ShowBanner_Admob(0);
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._bannerLoaded[0]; }));
    EXPECT_TRUE(w.manager()._bannerShowing[0]);
    EXPECT_TRUE(view(0)->visible());
}

// Contrasts two ways in: the manager's Show_BannerAd logs a shown event on each call, while the
// facade skips a slot that is already loaded and wanted.
TEST_F(Banners, LoadedBannerShowsOnceAndShowingAgainLogsTheShownEventAgain) {
    w.manager().Show_BannerAd(0);
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._bannerLoaded[0]; }));
    EXPECT_TRUE(view(0)->visible());
    // Marks where the new events begin, since the list already holds those of start-up and of the
    // first show.
    const int before = static_cast<int>(w.analytics().events().size());
    w.manager().Show_BannerAd(0);
    w.manager().Show_BannerAd(0);
    int shown = 0;
    for (std::size_t i = static_cast<std::size_t>(before); i < w.analytics().events().size(); ++i) {
        const AnalyticsEvent& e = w.analytics().events()[i];
        if (e.name == "Ad Action = Show") {
            ++shown;
            ASSERT_TRUE(e.parameter);
            EXPECT_EQ(e.parameter->first, ", Ad Type = Banner ");
            EXPECT_EQ(e.parameter->second,
                      std::string(", Formate = Banner, Banner Ad Id = ") + AdmobManager::kTestBannerId);
        }
    }
    // One event for each of the two repeated calls, though the banner was visible all along.
    EXPECT_EQ(shown, 2);
    // Through the facade a loaded, wanted slot changes nothing and logs no event.
    w.log().clear();
    const std::size_t events = w.analytics().events().size();
    w.facade().ShowBanner_Admob(0);
    w.facade().ShowBanner_Admob(0);
    EXPECT_EQ(w.log().count(AdsWorld::status("_Banner Show")), 0);
    EXPECT_EQ(w.analytics().events().size(), events);
    EXPECT_TRUE(view(0)->visible());
    // A loaded slot that is not wanted: the first facade show logs the event, the second nothing more.
    w.facade().HideBanner_Top();
    // HideBanner_Top acts on slot 0, the same slot the test addressed by index.
    EXPECT_FALSE(view(0)->visible());
    w.facade().ShowBanner_Top();
    w.facade().ShowBanner_Top();
    // The single extra event covers the hide and both shows: only the first show changes the slot
    // from unwanted to wanted.
    EXPECT_EQ(w.analytics().events().size(), events + 1);
    EXPECT_TRUE(view(0)->visible());
}

// After a failed load the view still exists, and its presence is what stops another show from
// loading again.
TEST_F(Banners, FailedLoadLeavesTheSlotBlankAndAShowRequestsNothingNew) {
    w.network().behaviour(AdFormat::Banner).fillRate = 0.0;
    w.facade().ShowBanner_Admob(1);
    ASSERT_TRUE(w.runUntil([&] { return w.count(AdActivity::Kind::LoadFailed, AdFormat::Banner) == 1; }));
    EXPECT_EQ(w.log().count(AdsWorld::status("_bannerViews 1 Banner ad failed to load with error: No fill.")),
              1);
    EXPECT_FALSE(w.manager()._bannerLoaded[1]);
    ASSERT_NE(view(1), nullptr);

    // The slot becomes wanted but keeps its failed view, so the request count stays at 1.
    w.facade().ShowBanner_Admob(1);
    EXPECT_TRUE(w.manager()._bannerShowing[1]);
    EXPECT_TRUE(w.log().contains("returning Because _bannerViews[index] BannerView("));
    EXPECT_EQ(w.network().loadRequests(AdFormat::Banner), 1);

    // Destroying the slot lets the next show start afresh.
    w.network().behaviour(AdFormat::Banner).fillRate = 1.0;
    // Removing the view is what allows a retry; the next show builds a new one and raises the
    // request count from 1 to 2.
    w.facade().DestroyBanner_Admob(1);
    EXPECT_EQ(view(1), nullptr);
    w.facade().ShowBanner_Admob(1);
    EXPECT_EQ(w.network().loadRequests(AdFormat::Banner), 2);
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._bannerLoaded[1]; }));
    EXPECT_TRUE(view(1)->visible());
}

// Valid slots are 0 to 2, so 3 is the first index past the end and -1 lies just below the start.
TEST_F(Banners, OutOfBoundSlotWritesItsLineAndChangesNothing) {
    w.manager().Show_BannerAd(3);
    w.manager().LoadAndShow_BannerAd(-1);
    // Show_BannerAd writes this line before it checks the index, so slot 3 still produces it;
    // LoadAndShow_BannerAd does not, which keeps the count at 1.
    EXPECT_EQ(w.log().count(AdsWorld::status("_Banner Show")), 1);
    EXPECT_EQ(w.log().count(AdsWorld::status("_bannerViews 3 is Out of bound")), 1);
    EXPECT_EQ(w.log().count(AdsWorld::status("Index for _bannerViews -1 is Out of Bound")), 1);
    w.facade().ShowBanner_Admob(7);  // the facade's own bounds check hands it to the manager's guard
    EXPECT_EQ(w.log().count(AdsWorld::status("Index for _bannerViews 7 is Out of Bound")), 1);
    // Checked last, so that it covers all three bad indices.
    EXPECT_EQ(w.network().loadRequests(AdFormat::Banner), 0);
}

// Calls the hide and restore steps directly, with no app-open ad on screen, to check the slot
// flags on their own.
TEST_F(Banners, AppOpenHidesTheWantedSlotsAndRestoresThemWhenItCloses) {
    w.facade().ShowBanner_Admob(0);
    w.facade().ShowBanner_Admob(2);
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._bannerLoaded[0] && w.manager()._bannerLoaded[2]; }));
    w.manager().HideBannersForOpenApp();
    EXPECT_FALSE(view(0)->visible());
    EXPECT_FALSE(view(2)->visible());
    // The flags remember which slots were wanted when the hiding began. Slot 1 was not asked for,
    // so it stays unflagged and must not come back.
    EXPECT_TRUE(w.manager()._bannerShowingForAppOpen[0]);
    EXPECT_FALSE(w.manager()._bannerShowingForAppOpen[1]);
    EXPECT_TRUE(w.manager()._bannerShowingForAppOpen[2]);

    // A destroyed flagged slot comes back as a fresh view.
    w.facade().DestroyBanner_Admob(2);
    // Slot 2 has its flag but no view at this point, so restoring has to create and load one,
    // while slot 0 only needs to be made visible.
    w.manager().ShowBannersForOpenApp();
    EXPECT_TRUE(view(0)->visible());
    // Restoring builds nothing for an unflagged slot.
    EXPECT_EQ(view(1), nullptr);
    EXPECT_FALSE(w.manager()._bannerShowingForAppOpen[0]);
    EXPECT_FALSE(w.manager()._bannerShowingForAppOpen[2]);
    ASSERT_NE(view(2), nullptr);
    // The new view starts unloaded although the old one had loaded, so slot 2 becomes visible only
    // after a second load.
    EXPECT_FALSE(view(2)->loaded());
    ASSERT_TRUE(w.runUntil([&] { return w.manager()._bannerLoaded[2]; }));
    EXPECT_TRUE(view(2)->visible());
}

// The amount is in millionths, so 4200 is 0.0042 GBP, and both the log line and the event carry
// the raw figure.
TEST_F(Banners, PaidEventOfSlotTwo) {
    w.network().behaviour(AdFormat::Banner).paidMicros = 4200;
    w.network().behaviour(AdFormat::Banner).currencyCode = "GBP";
    w.facade().ShowBanner_MrectBottomLeft();
    ASSERT_TRUE(w.runUntil([&] { return w.count(AdActivity::Kind::Paid, AdFormat::Banner) == 1; }));
    // Gives the manager a frame to handle the paid and impression callbacks before their log lines
    // are counted.
    w.frames(1);
    EXPECT_EQ(w.log().count(AdsWorld::status("_bannerViews 2 Banner view paid 4200 GBP.")), 1);
    EXPECT_EQ(w.log().count(AdsWorld::status("_bannerViews 2 Banner view recorded an impression.")), 1);
    ASSERT_FALSE(w.analytics().events().empty());
    // Reads the last event because earlier ones remain from start-up; the paid event must
    // therefore be the latest logged.
    const AnalyticsEvent& e = w.analytics().events().back();
    EXPECT_EQ(e.name, "adValue.CurrencyCode = GBP");
    ASSERT_TRUE(e.parameter);
    EXPECT_EQ(e.parameter->first, ", adValue.Value = 4200");
    EXPECT_EQ(e.parameter->second,
              std::string(", Formate = Banner, Banner Ad Id = ") + AdmobManager::kTestBannerId);
}

}  // namespace
}  // namespace hunt::test

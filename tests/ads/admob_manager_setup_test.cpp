// Start-up of the ad manager: per-slot state, consent paths, SDK initialisation, the memory gate and the
// staggered preload.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/ads_world.h"

namespace hunt::test {
namespace {

// Follows the whole default path in order: consent refresh, SDK initialisation, then the preloads,
// each timed against the moment initialisation finished.
TEST(AdmobManagerSetup, FreshInstallInitialisesAfterConsentAndPreloadsAtZeroFourAndEightSeconds) {
    AdsWorld w;
    w.build();
    // Status undetermined at start: the first attempt is skipped, the consent refresh is under way.
    EXPECT_EQ(w.network().initializeCalls(), 0);
    EXPECT_EQ(w.log().count("Google Mobile Ads gathering consent."), 1);
    EXPECT_TRUE(w.network().pauseOnBackground());
    EXPECT_TRUE(w.network().raiseEventsOnMainThread());

    // The state holds an optional, and an empty optional never equals true, so this waits for a
    // successful result and not merely for initialisation to begin.
    ASSERT_TRUE(w.runUntil([&] { return AdmobManager::_isInitialized == true; }));
    EXPECT_EQ(w.log().count("Google Mobile Ads consent updated."), 1);
    EXPECT_EQ(w.log().count("Google Mobile Ads Initializing."), 1);
    EXPECT_EQ(w.log().count("Google Mobile Ads initialization complete."), 1);
    // Read once the condition has been seen to hold, so it can trail the callback by up to a
    // frame; the checks against it allow for that.
    const double initialisedAt = w.now();

    // Long enough for the last preload, due at 8 seconds plus a few frames of drift.
    w.seconds(10.0);
    const auto& interstitial = w.network().loadRequestTimes(AdFormat::Interstitial);
    const auto& rewarded = w.network().loadRequestTimes(AdFormat::Rewarded);
    const auto& rewardedInterstitial = w.network().loadRequestTimes(AdFormat::RewardedInterstitial);
    // The size checks are ASSERTs because the lines below read element 0, which must exist.
    ASSERT_EQ(interstitial.size(), 1u);
    ASSERT_EQ(rewarded.size(), 1u);
    ASSERT_EQ(rewardedInterstitial.size(), 1u);
    // One frame at 60 frames a second, with a sliver added so that floating-point rounding cannot
    // fail an exact one-frame delay.
    constexpr double kFrame = 1.0 / 60.0 + 1e-9;
    EXPECT_NEAR(interstitial[0], initialisedAt, kFrame);
    // Each 2-second wait ends on the first frame at or after its due time, so a frame may be added per wait.
    EXPECT_NEAR(rewarded[0] - interstitial[0], 4.0, 2 * kFrame);
    // Four waits of 2 seconds lie between these two requests, so up to four frames may add up: 8.0
    // to about 8.067 seconds.
    EXPECT_NEAR(rewardedInterstitial[0] - interstitial[0], 8.0, 4 * kFrame);
    // EXPECT_NEAR would also accept an early request. This sets the lower bound: a wait may run
    // late but not short.
    EXPECT_GE(rewarded[0] - interstitial[0], 4.0 - 1e-9);
    // The app-open ad is asked for by the initialisation callback itself; banners are never preloaded.
    ASSERT_FALSE(w.network().loadRequestTimes(AdFormat::AppOpen).empty());
    EXPECT_NEAR(w.network().loadRequestTimes(AdFormat::AppOpen)[0], initialisedAt, kFrame);
    EXPECT_EQ(w.network().loadRequests(AdFormat::Banner), 0);
    // Test mode: no request configuration, every slot the format's test id.
    EXPECT_EQ(w.network().requestConfiguration().tagForChildDirectedTreatment,
              RequestConfiguration::Tag::Unset);
    EXPECT_EQ(w.manager().InterstitialAdId[0], AdmobManager::kTestInterstitialId);
}

TEST(AdmobManagerSetup, ConsentObtainedEarlierInitialisesAtStartBeforeTheRefreshCompletes) {
    AdsSetup setup;
    // Stands for an answer kept from an earlier run, so consent is already known before the
    // refresh reports back.
    setup.consent.storedStatus = ConsentStatus::Obtained;
    AdsWorld w(setup);
    w.build();
    // Checked straight after the build, before this test advances time, so the call must come from
    // start-up and not from the refresh's completion.
    EXPECT_EQ(w.network().initializeCalls(), 1);
    ASSERT_TRUE(w.runUntil([&] { return w.log().count("Google Mobile Ads consent updated.") == 1; }));
    // The refresh's completion finds the SDK under way or done and starts nothing more.
    w.seconds(1.0);
    EXPECT_EQ(w.network().initializeCalls(), 1);
    EXPECT_EQ(w.log().count("Google Mobile Ads Initializing."), 1);
    const auto& e = w.log().entries();
    // Gives the index of the first entry with this message, or the log's size if there is none.
    // The counts checked above prove both messages are present, so the comparison below compares
    // real positions.
    auto at = [&](const std::string& m) {
        return std::find_if(e.begin(), e.end(), [&](const LogEntry& x) { return x.message == m; }) -
               e.begin();
    };
    EXPECT_LT(at("Google Mobile Ads Initializing."), at("Google Mobile Ads consent updated."));
    // A stored answer does not skip the refresh; it still runs once.
    EXPECT_EQ(w.consent().updates(), 1);
}

TEST(AdmobManagerSetup, ConsentUpdateFailureOnAFirstRunLeavesTheSdkAlone) {
    AdsSetup setup;
    setup.consent.updateFails = true;
    setup.consent.updateError = "Network unreachable.";
    AdsWorld w(setup);
    w.build();
    w.seconds(3.0);
    EXPECT_EQ(w.log().count(LogLevel::Warning, "Failed to gather consent with error: Network unreachable."),
              1);
    EXPECT_EQ(w.network().initializeCalls(), 0);
    // Empty, not false: the state separates "no result" from a stored value.
    EXPECT_FALSE(AdmobManager::_isInitialized->has_value());
    EXPECT_EQ(w.network().loadRequests(AdFormat::Interstitial), 0);
}

TEST(AdmobManagerSetup, ConsentFormPathsStartTheSdkOnlyWhenTheUserAnswered) {
    struct Case {
        const char* name;
        bool formFails;
        int expectedInitCalls;
    };
    for (const Case& c : {Case{"form answered", false, 1}, Case{"form fails", true, 0}}) {
        SCOPED_TRACE(c.name);
        AdsSetup setup;
        // Required after the refresh is what brings the form into play; the two cases differ only
        // in whether it then fails.
        setup.consent.statusAfterUpdate = ConsentStatus::Required;
        setup.consent.formFails = c.formFails;
        AdsWorld w(setup);
        w.build();
        w.seconds(5.0);
        EXPECT_EQ(w.network().initializeCalls(), c.expectedInitCalls);
        // The unbraced if/else is sound here because GoogleTest's macros are written to avoid
        // capturing a following else.
        if (c.formFails)
            EXPECT_EQ(w.log().count(LogLevel::Warning,
                                    "Failed to gather consent with error: Consent form could not be loaded."),
                      1);
        else
            EXPECT_EQ(w.consent().formsShown(), 1);
        // The request parameters: not under the age of consent, no debug geography.
        EXPECT_FALSE(w.consent().lastParameters().tagForUnderAgeOfConsent);
        EXPECT_FALSE(w.consent().lastParameters().debugSettings.has_value());
    }
}

TEST(AdmobManagerSetup, LowMemoryGateBoundary) {
    struct Case {
        const char* name;
        bool gate;
        int minGB;
        int deviceMB;
        bool gated;
    };
    for (const Case& c :
         {Case{"below the threshold", true, 2, 1900, true},
          Case{"exactly the threshold", true, 2, 2048, false}, Case{"gate off", false, 2, 1900, false}}) {
        SCOPED_TRACE(c.name);
        AdsSetup setup;
        setup.engine.device.systemMemorySizeMB = c.deviceMB;
        AdsWorld w(setup);
        // The gate fields are set through the build callback so that they are in place when the
        // manager starts and evaluates them.
        w.build([&](AdmobManager& m, AdsController&) {
            m.StopShowingAdsOnLowEndDevices = c.gate;
            m.minRamSize_GB = c.minGB;
        });
        w.seconds(2.0);
        AdmobManager& m = w.manager();
        EXPECT_EQ(m.lowRam, c.gated);
        // The manager converts the threshold to megabytes in the same field, gate on or off: 2
        // becomes 2048. So 1900 is gated, while 2048 is not, since only memory below the threshold
        // counts as low.
        EXPECT_EQ(m.minRamSize_GB, c.minGB * 1024);
        EXPECT_FLOAT_EQ(m.deviceRam, static_cast<float>(c.deviceMB));
        // The per-slot state exists either way.
        EXPECT_EQ(m._bannerViews.size(), 3u);
        // The gate acts before consent, so a gated device makes neither a consent update nor an
        // SDK call.
        EXPECT_EQ(w.consent().updates(), c.gated ? 0 : 1);
        EXPECT_EQ(w.network().initializeCalls(), c.gated ? 0 : 1);
        if (c.gated) {
            // Emptied so that the count below covers just the three calls that follow, one status
            // each.
            w.log().clear();
            m.Show_BannerAd(0);
            m.ShowInterstitialAd(0);
            m.LoadAppOpenAd();
            EXPECT_EQ(w.log().count(AdsWorld::status("LowRAM")), 3);
            EXPECT_FALSE(m._bannerShowing[0]);
            EXPECT_EQ(w.network().loadRequests(AdFormat::Banner), 0);
        }
    }
}

TEST(AdmobManagerSetup, InitialisationFailureLeavesNoStateAndRequestsNothing) {
    AdsSetup setup;
    setup.network.initFails = true;
    AdsWorld w(setup);
    w.build();
    // Outlasts the 8-second preload schedule, so the zero counts below cannot mean that requests
    // were still waiting their turn.
    w.seconds(12.0);
    EXPECT_EQ(w.log().count(LogLevel::Warning, "Google Mobile Ads initialization failed."), 1);
    // A failed initialisation leaves the state empty rather than storing false.
    EXPECT_FALSE(AdmobManager::_isInitialized->has_value());
    EXPECT_EQ(w.network().loadRequests(AdFormat::Interstitial), 0);
    EXPECT_EQ(w.network().loadRequests(AdFormat::AppOpen), 0);
}

TEST(AdmobManagerSetup, TestModeOffUsesTrimmedIdsAndSetsTheRequestConfiguration) {
    AdsWorld w;
    w.build([](AdmobManager& m, AdsController& facade) {
        // Test mode is switched off on the facade alone; the manager's own flag, checked below,
        // has to follow it.
        facade.TestMode = false;
        m._InterstitialAdUnit = {{"  ca-app-pub-1/2 \t", ""}};
    });
    EXPECT_FALSE(w.manager()._TestMode);
    // The two leading spaces and the trailing space and tab are gone, and the inner text is
    // untouched.
    EXPECT_EQ(w.manager().InterstitialAdId[0], "ca-app-pub-1/2");
    ASSERT_TRUE(w.runUntil([&] { return AdmobManager::_isInitialized == true; }));
    const RequestConfiguration& rc = w.network().requestConfiguration();
    // False is an explicit answer, distinct from the Unset that test mode leaves in place.
    EXPECT_EQ(rc.tagForChildDirectedTreatment, RequestConfiguration::Tag::False);
    EXPECT_EQ(rc.tagForUnderAgeOfConsent, RequestConfiguration::Tag::False);
    EXPECT_TRUE(rc.sameAppKeyEnabled);
}

TEST(AdmobManagerSetup, EmptyRecordsStartAndRequestNothing) {
    AdsWorld w;
    w.build([](AdmobManager& m, AdsController&) {
        m._BannerAdUnit.clear();
        m._InterstitialAdUnit.clear();
        m._RewardedAdUnit.clear();
        m._RewardedInterstitalAdUnit.clear();
    });
    w.seconds(12.0);
    // Initialisation does not depend on having ad units. It also shows that the zero counts below
    // come from the empty lists and not from an SDK that failed to start.
    EXPECT_EQ(AdmobManager::_isInitialized.get(), true);
    EXPECT_TRUE(w.manager()._bannerViews.empty());
    EXPECT_EQ(w.network().loadRequests(AdFormat::Interstitial), 0);
    EXPECT_EQ(w.network().loadRequests(AdFormat::Rewarded), 0);
    EXPECT_EQ(w.network().loadRequests(AdFormat::RewardedInterstitial), 0);
}

}  // namespace
}  // namespace hunt::test

namespace hunt::test {
namespace {

// The SDK state is one per process, and a process is one run of the game: a world made after another
// starts the SDK afresh, with no hand reset in between, while inside a run the state outlives the manager.
TEST(AdmobManagerSetup, TheSdkStateLastsTheRunAndTheNextRunStartsTheSdkAgain) {
    {
        // Scoped so that the first world is gone before the second is made, as one run ends before
        // the next begins.
        AdsWorld first;
        first.build();
        ASSERT_TRUE(first.runUntil([&] { return AdmobManager::_isInitialized == true; }));
        GameObject* manager = first.engine().find("Ads");
        ASSERT_NE(manager, nullptr);
        first.engine().destroy(*manager);
        first.frames(2);
        // The state is static, so destroying the manager's object within a run must not clear it.
        EXPECT_EQ(AdmobManager::_isInitialized.get(), true);
    }
    AdsWorld second;
    // Checked before build(), so the empty state comes from making a new world and not from the
    // manager's start-up.
    EXPECT_FALSE(AdmobManager::_isInitialized->has_value());
    second.build();
    ASSERT_TRUE(second.runUntil([&] { return AdmobManager::_isInitialized == true; }));
    EXPECT_EQ(second.network().initializeCalls(), 1);
    EXPECT_EQ(second.log().count("Google Mobile Ads Initializing."), 1);
}

}  // namespace
}  // namespace hunt::test

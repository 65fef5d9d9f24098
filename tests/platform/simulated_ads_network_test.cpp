// The simulated ads SDK: events arrive later on the main-thread queue, latencies run in real time, the
// outcomes follow the configured behaviour and the seed; the network misbehaves on a schedule, throttles,
// caps, expires its ads, refreshes banners, orders rewards and paid events, has users click away, pauses
// the game behind full-screen ads and raises events from its own thread when asked.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ads/simulated_network.h"
#include "platform/consent/simulated_consent.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// Drives a simulated ads network through an engine whose frames the test runs by hand, so a
// latency of half a second is thirty calls of a frame and not a wait. A test sets a format's
// behaviour, loads an ad, runs time on, and then checks which handlers ran and in what order.
// Loads and shows return before their events: nothing is delivered until frames run, which is why
// calls are followed by w.frames or w.seconds. The network is built on the world's engine, so it
// is declared after the world and destroyed before it.
class Network : public ::testing::Test {
  protected:
    World w;
    SimulatedAdsNetwork net{w.engine()};

    // Gives back null when the load did not fill, so callers assert on the result before they use
    // it.
    template <class Ad>
    std::shared_ptr<Ad> loaded(const std::string& unit = "unit") {
        std::shared_ptr<Ad> got;
        Ad::load(unit, {}, [&](std::shared_ptr<Ad> ad, const LoadAdError*) { got = std::move(ad); });
        // The handler writes to a local by reference, so the load has to be answered within this
        // second. A test that sets a latency of a second or more cannot use this helper.
        w.seconds(1.0);
        return got;
    }
    // The error of one load of a format made now, or nothing when it filled.
    std::optional<AdError> loadError(AdFormat format) {
        std::optional<AdError> error;
        bool done = false;
        // The ad parameter is generic so that one handler serves both formats, whose loads hand
        // over different pointer types.
        auto onLoaded = [&](auto ad, const LoadAdError* e) {
            done = true;
            // A load that brings neither ad nor error also leaves the result empty, so an empty
            // result proves a fill only where the format is not set to LoadFailure::Empty.
            if (!ad && e) error = *e;
        };
        // Any format other than Interstitial is loaded as a rewarded ad, so only these two may be
        // passed in.
        if (format == AdFormat::Interstitial)
            InterstitialAd::load("unit", {}, onLoaded);
        else
            RewardedAd::load("unit", {}, onLoaded);
        // Stops at the frame that answers instead of running a fixed second, which keeps the clock
        // close to where a test on schedules or windows put it. The loop has no limit: it relies
        // on the load being answered in the end.
        while (!done)
            w.frames(1);
        return error;
    }
};

TEST_F(Network, LoadCompletesAfterItsLatencyNeverInsideTheCall) {
    net.behaviour(AdFormat::Interstitial).latencySeconds = 1.0;
    std::shared_ptr<InterstitialAd> got;
    // Negative until the handler runs, so a load that was never answered cannot pass for one
    // answered at time 0.
    double at = -1.0;
    InterstitialAd::load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
        EXPECT_EQ(e, nullptr);
        got = std::move(ad);
        at = w.engine().time().realtimeSinceStartup;
    });
    EXPECT_EQ(got, nullptr);
    // Time scale 0 stops game time, not the network.
    w.engine().time().timeScale = 0.f;
    // About 66 frames, six more than the latency needs, with game time stopped throughout.
    w.seconds(1.1);
    ASSERT_NE(got, nullptr);
    // No frame has run before the load, so the time of the answer is the latency itself. Answers
    // come only at frames, hence up to one frame late; the 1e-9 absorbs rounding in the summed
    // frame times.
    EXPECT_NEAR(at, 1.0, 1.0 / 60.0 + 1e-9);
    EXPECT_TRUE(got->canShowAd());
    EXPECT_EQ(got->adUnitId(), "unit");
}

TEST_F(Network, UnfilledLoadsReportWhatTheyAreConfiguredTo) {
    struct Case {
        LoadFailure failure;
        int code;  // 0: neither ad nor error
    };
    for (const Case& c :
         {Case{LoadFailure::NoFill, 3}, Case{LoadFailure::Network, 2}, Case{LoadFailure::Empty, 0}}) {
        SCOPED_TRACE(c.code);
        // The same network serves all three cases, so what differs between them is only the
        // failure set on the next line.
        net.behaviour(AdFormat::Rewarded).fillRate = 0.0;
        net.behaviour(AdFormat::Rewarded).failure = c.failure;
        bool done = false;
        RewardedAd::load("unit", {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError* e) {
            done = true;
            EXPECT_EQ(ad, nullptr);
            // With LoadFailure::Empty both arguments are null, so a handler that looks only at the
            // error would take this for a fill.
            if (c.code == 0) {
                EXPECT_EQ(e, nullptr);
            } else {
                // An ASSERT inside a lambda leaves only the lambda. That is enough here: it keeps
                // the next line from reading through a null pointer.
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->code, c.code);
            }
        });
        w.seconds(1.0);
        // The checks on the error sit inside the handler, so without this a load that was never
        // answered would pass unnoticed.
        EXPECT_TRUE(done);
    }
}

TEST_F(Network, RewardedShowRaisesItsEventsInOrder) {
    net.behaviour(AdFormat::Rewarded).onScreenSeconds = 3.0;
    std::shared_ptr<RewardedAd> ad;
    RewardedAd::load("unit", {},
                     [&](std::shared_ptr<RewardedAd> a, const LoadAdError*) { ad = std::move(a); });
    w.seconds(1.0);
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> seen;
    ad->OnAdFullScreenContentOpened.add([&] { seen.push_back("opened"); });
    ad->OnAdImpressionRecorded.add([&] { seen.push_back("impression"); });
    ad->OnAdPaid.add(
        [&](AdValue v) { seen.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); });
    ad->OnAdFullScreenContentClosed.add([&] { seen.push_back("closed"); });
    // Showing changes the state at once but raises nothing yet: before the next frame the ad is
    // spent and counts as on screen, while no handler has run.
    ad->show([&](Reward r) { seen.push_back("reward " + std::to_string(static_cast<int>(r.amount))); });
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ad->canShowAd());
    EXPECT_TRUE(net.fullScreenAdShowing());
    w.frames(1);
    // All three come in one delivery, in this order. The reward is not among them; it comes when
    // the ad's time on screen is up.
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid 1500 USD"}));
    // On screen for exactly its 3 s from the moment it opened: 180 frames.
    w.frames(179);
    EXPECT_TRUE(net.fullScreenAdShowing());
    w.frames(1);
    EXPECT_FALSE(net.fullScreenAdShowing());
    EXPECT_EQ(seen,
              (std::vector<std::string>{"opened", "impression", "paid 1500 USD", "reward 1", "closed"}));
    EXPECT_FALSE(net.fullScreenAdShowing());
}

TEST_F(Network, ShowFailsWhenItCannotOpen) {
    std::shared_ptr<InterstitialAd> a;
    std::shared_ptr<InterstitialAd> b;
    InterstitialAd::load("a", {},
                         [&](std::shared_ptr<InterstitialAd> x, const LoadAdError*) { a = std::move(x); });
    InterstitialAd::load("b", {},
                         [&](std::shared_ptr<InterstitialAd> x, const LoadAdError*) { b = std::move(x); });
    w.seconds(1.0);
    int failures = 0;
    b->OnAdFullScreenContentFailed.add([&](AdError) { ++failures; });
    // The first ad holds the screen from this call on, before its opened event, so the second show
    // is refused although no frame lies between them.
    a->show();
    b->show();  // one full-screen ad at a time
    w.frames(1);
    EXPECT_EQ(failures, 1);
    // Long enough for the first ad to close. The refused show did not use up the second ad, so
    // showing it now adds no failure.
    w.seconds(6.0);
    b->show();
    w.frames(1);
    EXPECT_EQ(failures, 1);
    b->show();  // spent
    w.frames(1);
    EXPECT_EQ(failures, 2);
}

TEST_F(Network, BannerAppearsOnLoadUnlessHiddenAndResolvesAdaptiveWidth) {
    auto view = std::make_shared<BannerView>(
        "unit", AdSize::currentOrientationAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Top);
    // The full-width marker is resolved to the device's width when the view is built, before
    // anything is loaded.
    EXPECT_EQ(view->size().width, w.engine().device().screenWidthDp);
    EXPECT_GE(view->size().height, 50);
    int loaded = 0;
    view->OnBannerAdLoaded.add([&] { ++loaded; });
    view->loadAd({});
    EXPECT_FALSE(view->visible());
    w.seconds(1.0);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(view->visible());
    view->hide();
    EXPECT_FALSE(view->visible());
    view->destroy();
    // The view was loaded and merely hidden, so show would bring it back if destroy had not come
    // between.
    view->show();
    EXPECT_FALSE(view->visible());
}

TEST_F(Network, AppStateChangesReachSubscribersOnTheNextDelivery) {
    std::vector<AppState> states;
    const int id = AppStateEventNotifier::subscribe([&](AppState s) { states.push_back(s); });
    net.sendToBackground();
    net.sendToBackground();  // no change, no event
    EXPECT_TRUE(states.empty());
    // A frame between the two changes delivers the first before the second is made.
    w.frames(1);
    net.bringToForeground();
    w.frames(1);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    AppStateEventNotifier::unsubscribe(id);
    net.sendToBackground();
    // Gives the third change a delivery to arrive in, so the unchanged count shows that
    // unsubscribing worked and not that the event is still queued.
    w.frames(1);
    EXPECT_EQ(states.size(), 2u);
}

TEST(NetworkSeed, PartialFillIsTheSameForTheSameSeed) {
    // Each run builds its own world and network, so the draws start afresh from the seed and
    // nothing carries over from the run before.
    auto outcomes = [](std::uint32_t seed) {
        World w;
        AdsNetworkConfig config;
        config.seed = seed;
        config.formats[static_cast<std::size_t>(AdFormat::Interstitial)].fillRate = 0.5;
        SimulatedAdsNetwork net(w.engine(), config);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            InterstitialAd::load("u", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) {
                // One character per answered load, so the string records how many were answered as
                // well as which of them filled.
                out += ad ? '1' : '0';
            });
        }
        w.seconds(1.0);
        return out;
    };
    const std::string a = outcomes(7);
    EXPECT_EQ(a.size(), 24u);
    EXPECT_EQ(a, outcomes(7));
    // Equal strings alone would also come from a network that filled all loads or none. At a rate
    // of 0.5 the 24 loads have to show both outcomes.
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

TEST(NetworkSeed, InitialisationSucceedsOrFails) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        World w;
        AdsNetworkConfig config;
        config.initFails = fails;
        SimulatedAdsNetwork net(w.engine(), config);
        int calls = 0;
        bool gotStatus = false;
        // A failed start still calls back, exactly once, with a null status; there is no separate
        // error to look at.
        MobileAds::initialize([&](const InitializationStatus* s) {
            ++calls;
            gotStatus = s != nullptr;
        });
        EXPECT_EQ(calls, 0);
        w.seconds(1.0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(gotStatus, !fails);
    }
}

TEST_F(Network, ASchedulePeriodChangesAFormatOnlyWhileItLasts) {
    AdScheduleEntry outage;
    // The formats are a set of bits, so one entry can cover several; this one leaves rewarded ads
    // alone.
    outage.formats = adFormatBit(AdFormat::Interstitial);
    outage.always = false;
    outage.fromSeconds = 2.0;
    outage.toSeconds = 4.0;
    outage.patch.values.fillRate = 0.0;
    outage.patch.values.failure = LoadFailure::Network;
    // A patched value and the mark for its key go in pairs: Fill for fillRate, Error for failure.
    outage.patch.set(AdKey::Fill);
    outage.patch.set(AdKey::Error);
    net.config().schedule.push_back(outage);

    EXPECT_EQ(loadError(AdFormat::Interstitial), std::nullopt);  // before the period
    // Runs up to an absolute time, whatever the load before it took. If that one ended at 0.5 s,
    // this runs 1.6 s and the next load is asked at 2.1 s, just inside the period.
    w.seconds(2.1 - w.engine().time().realtimeSinceStartup);
    const auto during = loadError(AdFormat::Interstitial);
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(during->code, 2);
    // Asked right after the failed load and so still inside the period, which makes its fill
    // evidence that the entry goes by format and not just by time.
    EXPECT_EQ(loadError(AdFormat::Rewarded), std::nullopt);  // another format is not concerned
    w.seconds(4.1 - w.engine().time().realtimeSinceStartup);
    EXPECT_EQ(loadError(AdFormat::Interstitial), std::nullopt);  // the period is over
    const AdFormatReport& r = net.report(AdFormat::Interstitial);
    // Only the three interstitial loads count here; the rewarded one made during the outage
    // belongs to its own format's report.
    EXPECT_EQ(r.requests, 3);
    EXPECT_EQ(r.fills, 2);
    EXPECT_EQ(r.failures, (std::map<std::string, int>{{"network error", 1}}));
}

TEST_F(Network, ThrottlingAndFrequencyCapsRefuseWithTheNetworksOwnErrors) {
    // Two requests in any ten seconds; the loop makes three without running a frame.
    net.behaviour(AdFormat::Interstitial).throttle = {2, 10.0};
    std::vector<int> codes;
    for (int i = 0; i < 3; ++i) {
        InterstitialAd::load("unit", {}, [&](std::shared_ptr<InterstitialAd>, const LoadAdError* e) {
            // A fill is noted as -1, which no error code used here equals, so the list keeps the
            // order of the answers as well as their kind.
            codes.push_back(e ? e->code : -1);
        });
    }
    w.frames(1);
    EXPECT_EQ(codes, (std::vector<int>{1}));  // the third is turned away at once, the others take their time
    w.seconds(1.0);
    EXPECT_EQ(codes, (std::vector<int>{1, -1, -1}));
    // One frame, one second and these nine put the clock at about 10.02 s, just past ten seconds
    // after the loads made at 0.
    w.seconds(9.0);
    EXPECT_EQ(loadError(AdFormat::Interstitial), std::nullopt);  // ten seconds on, the window has room

    net.behaviour(AdFormat::Rewarded).frequencyCap = {1, 60.0};
    auto ad = loaded<RewardedAd>();
    ASSERT_NE(ad, nullptr);
    ad->show([](Reward) {});
    // The ad has closed by now, but only about six of the cap's 60 seconds have gone since it was
    // shown, so the next load is refused.
    w.seconds(6.0);
    const auto capped = loadError(AdFormat::Rewarded);
    ASSERT_TRUE(capped.has_value());
    // The same code as a plain no-fill: a game cannot tell the two apart by it, and only the
    // report names the cap.
    EXPECT_EQ(capped->code, 3);
    EXPECT_EQ(net.report(AdFormat::Interstitial).failures.at("throttled"), 1);
    EXPECT_EQ(net.report(AdFormat::Rewarded).failures.at("frequency cap"), 1);
}

TEST_F(Network, ALoadedAdExpiresOnTheDevicesClockCannotBeShownAndFailsToOpenWhenShownAnyway) {
    net.behaviour(AdFormat::Interstitial).lifetimeSeconds = 60.0;
    auto ad = loaded<InterstitialAd>();
    ASSERT_NE(ad, nullptr);
    // The lifetime runs from the fill, not from the request: filled at 0.5 s and looked at after 1
    // s, the ad has 59.5 of its 60 s left.
    EXPECT_NEAR(net.secondsToExpiry(*ad), 59.5, 0.1);
    // Moves the device's clock without running a frame. 61 s is more than the 59.5 s left, so the
    // ad is past its lifetime at once.
    w.engine().device().clockOffsetSeconds += 61.0;  // the phone lies in a pocket for a minute
    EXPECT_FALSE(ad->canShowAd());                   // the SDK says so before a show is tried
    EXPECT_TRUE(ad->expired());
    std::optional<AdError> failed;
    ad->OnAdFullScreenContentFailed.add([&](AdError e) { failed = e; });
    ad->show();
    w.frames(1);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->message, "The ad expired before it was shown.");
    EXPECT_FALSE(net.fullScreenAdShowing());
    EXPECT_EQ(net.report(AdFormat::Interstitial).failures.at("ad expired"), 1);
    // App-open ads live four hours, as the network's app-open units do.
    EXPECT_DOUBLE_EQ(net.behaviour(AdFormat::AppOpen).lifetimeSeconds, 4 * 3600.0);
}

TEST_F(Network, RewardsAndPaidEventsComeInTheOrderTheNetworkIsSetTo) {
    struct Case {
        RewardOrder reward;
        PaidOrder paid;
        std::vector<std::string> events;
    };
    for (const Case& c : {
             Case{RewardOrder::BeforeClose,
                  PaidOrder::AfterImpression,
                  {"opened", "impression", "paid", "reward", "closed"}},
             Case{RewardOrder::AfterClose,
                  PaidOrder::BeforeImpression,
                  {"opened", "paid", "impression", "closed", "reward"}},
         }) {
        // The last event differs between the cases, closed in one and reward in the other, so it
        // serves as their name in a failure message.
        SCOPED_TRACE(c.events[4]);
        net.behaviour(AdFormat::Rewarded).rewardOrder = c.reward;
        net.behaviour(AdFormat::Rewarded).paidOrder = c.paid;
        auto ad = loaded<RewardedAd>();
        ASSERT_NE(ad, nullptr);
        std::vector<std::string> seen;
        ad->OnAdFullScreenContentOpened.add([&] { seen.push_back("opened"); });
        ad->OnAdImpressionRecorded.add([&] { seen.push_back("impression"); });
        ad->OnAdPaid.add([&](AdValue) { seen.push_back("paid"); });
        // A game that destroys the ad as it closes, as the ad manager does when it reloads the slot.
        ad->OnAdFullScreenContentClosed.add([&] {
            seen.push_back("closed");
            // In the second case the reward is still to come at this point, so a granted reward
            // has to survive the destruction of its ad.
            ad->destroy();
        });
        ad->show([&](Reward) { seen.push_back("reward"); });
        w.seconds(6.0);
        EXPECT_EQ(seen, c.events);
    }
}

TEST_F(Network, ARandomOrderIsDrawnPerShowAndGrantsOneRewardEachTime) {
    net.behaviour(AdFormat::Rewarded).rewardOrder = RewardOrder::Random;
    int before = 0;
    int after = 0;
    for (int i = 0; i < 12; ++i) {
        auto ad = loaded<RewardedAd>();
        ASSERT_NE(ad, nullptr);
        bool closed = false;
        int rewards = 0;
        ad->OnAdFullScreenContentClosed.add([&] { closed = true; });
        ad->show([&](Reward) {
            ++rewards;
            // Picks the counter by whether the close came first, so each show adds to exactly one
            // of them when it grants one reward.
            ++(closed ? after : before);
        });
        w.seconds(6.0);
        EXPECT_EQ(rewards, 1);
    }
    // An order drawn once for the network and kept would leave one of the two counters at zero.
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

TEST_F(Network, AClickLeavesTheAppAndTheUserComesBackToTheAd) {
    net.behaviour(AdFormat::Interstitial).clickRate = 1.0;
    net.behaviour(AdFormat::Interstitial).awaySeconds = 3.0;
    net.behaviour(AdFormat::Interstitial).onScreenSeconds = 5.0;
    std::vector<AppState> states;
    AppStateEventNotifier::subscribe([&](AppState s) { states.push_back(s); });
    auto ad = loaded<InterstitialAd>();
    ASSERT_NE(ad, nullptr);
    int clicks = 0;
    bool closed = false;
    ad->OnAdClicked.add([&] { ++clicks; });
    ad->OnAdFullScreenContentClosed.add([&] { closed = true; });
    ad->show();
    w.seconds(1.1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(net.appState(), AppState::Background);
    // Clicked by 1.1 s and away for 3 s, the user is back by 4.1 s, where the ad has not yet used
    // up its own 5 s.
    w.seconds(3.0);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_TRUE(net.fullScreenAdShowing());  // back in the app, the ad is still there
    EXPECT_FALSE(closed);
    // 5 s on screen and 3 s away make 8 s; this runs to 8.1 s.
    w.seconds(4.0);  // the ad's own time, plus the time away
    EXPECT_TRUE(closed);
    EXPECT_EQ(net.report(AdFormat::Interstitial).clicks, 1);
}

TEST_F(Network, ABannerClickOpensTheAdvertisersPageOutsideTheApp) {
    net.behaviour(AdFormat::Banner).clickRate = 1.0;
    net.behaviour(AdFormat::Banner).awaySeconds = 4.0;
    auto view = std::make_shared<BannerView>("unit", AdSize::Banner(), AdPosition::Top);
    std::vector<std::string> seen;
    view->OnAdClicked.add([&] { seen.push_back("clicked"); });
    view->OnAdFullScreenContentOpened.add([&] { seen.push_back("opened"); });
    view->OnAdFullScreenContentClosed.add([&] { seen.push_back("closed"); });
    view->loadAd({});
    w.seconds(2.6);  // loaded after half a second, clicked two seconds after its impression
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "opened"}));
    EXPECT_EQ(net.appState(), AppState::Background);
    // Clicked at 2.5 s and away for 4 s, the user is back at 6.5 s; this runs to 6.6 s.
    w.seconds(4.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "opened", "closed"}));
    EXPECT_EQ(net.appState(), AppState::Foreground);
}

TEST_F(Network, ABannerOnScreenRefreshesAndAFailedRefreshKeepsItsCreative) {
    net.behaviour(AdFormat::Banner).refreshSeconds = 10.0;
    auto view = std::make_shared<BannerView>("unit", AdSize::Banner(), AdPosition::Top);
    int impressions = 0;
    int paid = 0;
    int loads = 0;
    int failures = 0;
    view->OnAdImpressionRecorded.add([&] { ++impressions; });
    view->OnAdPaid.add([&](AdValue) { ++paid; });
    view->OnBannerAdLoaded.add([&] { ++loads; });
    view->OnBannerAdLoadFailed.add([&](LoadAdError) { ++failures; });
    view->loadAd({});
    w.seconds(1.0);  // loaded and on screen at 0.5 s
    EXPECT_EQ(impressions, 1);
    w.seconds(10.2);  // the refresh asked at 10.5 s has its new ad at 11 s: a new impression and paid event
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(impressions, 2);
    EXPECT_EQ(paid, 2);

    // Changed while the banner is on screen: the next refresh goes by the new rate without another
    // loadAd.
    net.behaviour(AdFormat::Banner).fillRate = 0.0;
    w.seconds(10.5);  // the next, asked at 21 s, fails half a second later
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(view->loaded());
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(impressions, 2);

    // Hidden, it does not refresh; shown again, it refreshes ten seconds later.
    net.behaviour(AdFormat::Banner).fillRate = 1.0;
    view->hide();
    // More than two refresh periods, so a timer that kept running while hidden would show up in
    // the counts.
    w.seconds(25.0);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(failures, 1);
    view->show();
    w.frames(1);
    EXPECT_EQ(impressions, 2);  // the creative it kept has been seen already
    w.seconds(10.6);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(impressions, 3);
    // The first load, the refresh that filled, the one that failed and the one after showing
    // again: three loads and one failure make four requests.
    EXPECT_EQ(net.report(AdFormat::Banner).requests, 4);
}

TEST_F(Network, AFullScreenAdPausesTheGameWhenTheGameAskedForItAndThePauseIsHonoured) {
    for (const bool runBehind : {false, true}) {
        SCOPED_TRACE(runBehind);
        // The pause needs two consents: the game's setting on the next line and the network's own.
        // The loop switches only the network's.
        net.config().pauseBehindAds = !runBehind;
        MobileAds::setiOSAppPauseOnBackground(true);
        auto ad = loaded<InterstitialAd>();
        ASSERT_NE(ad, nullptr);
        const double gameTime = w.engine().time().time;
        ad->show();
        // The pause takes hold inside the call to show, with no frame run, unlike the ad's events.
        EXPECT_EQ(w.engine().applicationPaused(), !runBehind);
        w.seconds(3.0);
        // Three seconds of frames pass either way; only game time tells whether the game stood
        // still. The tolerance is a little over one frame of 1/60 s.
        EXPECT_NEAR(w.engine().time().time - gameTime, runBehind ? 3.0 : 0.0, 0.02);
        w.seconds(3.0);
        EXPECT_FALSE(net.fullScreenAdShowing());
        EXPECT_FALSE(w.engine().applicationPaused());
    }
    // A game that did not ask keeps running.
    MobileAds::setiOSAppPauseOnBackground(false);
    net.config().pauseBehindAds = true;
    auto ad = loaded<InterstitialAd>();
    ad->show();
    // Checked with no frame run, since a pause would already be in force when show returns.
    EXPECT_FALSE(w.engine().applicationPaused());
}

TEST_F(Network, ARequestBeforeTheSdkStartedOrBeforeConsentIsWarnedAboutEachTime) {
    ConsentConfig required;
    required.storedStatus = ConsentStatus::Required;
    SimulatedConsent consent(w.engine(), required);
    // Each request breaks both rules and logs both warnings, so two requests give two of each.
    // They are warnings and no refusal: the loads of the other tests fill without the SDK ever
    // being started.
    InterstitialAd::load("unit", {}, {});
    InterstitialAd::load("unit", {}, {});
    EXPECT_EQ(
        w.log().count(LogLevel::Warning, "Ads SDK: interstitial ad requested before the SDK has started."),
        2);
    EXPECT_EQ(w.log().count(LogLevel::Warning,
                            "Ads SDK: interstitial ad requested before consent allows ads (consent status "
                            "Required)."),
              2);
    MobileAds::initialize({});
    w.seconds(1.0);
    // Drops the four warnings from above, so the counts that follow concern the rewarded request
    // alone.
    w.log().clear();
    RewardedAd::load("unit", {}, {});
    EXPECT_EQ(w.log().count(LogLevel::Warning, "Ads SDK: rewarded ad requested before the SDK has started."),
              0);
    EXPECT_EQ(
        w.log().count(LogLevel::Warning,
                      "Ads SDK: rewarded ad requested before consent allows ads (consent status Required)."),
        1);
}

}  // namespace

// The SDK's own thread. The game's setting decides where its handlers run.
TEST(NetworkThread, EventsComeBackToTheMainThreadWhenTheGameAskedForIt) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the web build has no threads (hunt refuses --ad-events-thread there)";
#endif
    World w;
    AdsNetworkConfig config;
    config.eventsOffMainThread = true;
    SimulatedAdsNetwork net(w.engine(), config);
    // Sends the handlers back to the main thread, which is why the plain variables they write
    // below need no lock.
    MobileAds::setRaiseAdEventsOnMainThread(true);
    int loaded = 0;
    std::thread::id where;
    for (int i = 0; i < 5; ++i) {
        InterstitialAd::load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) {
            loaded += ad ? 1 : 0;
            where = std::this_thread::get_id();
        });
    }
    // They arrive at frames of the thread's choosing, in order, some time after their latency.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The answers reach the main thread only at a frame, so waiting has to run frames. The limit
    // is in wall-clock time because the SDK's thread does not keep to the world's clock; if it is
    // reached, the count below fails instead of the test hanging.
    while (loaded < 5 && std::chrono::steady_clock::now() < deadline)
        w.frames(1);
    EXPECT_EQ(loaded, 5);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(net.pendingDeliveries(), 0u);
}

#if defined(__SANITIZE_THREAD__)
// GCC announces its thread sanitizer with a macro, Clang through __has_feature. That test sits in
// an #if of its own because a preprocessor without __has_feature could not parse the call, even
// behind a defined().
#define HUNT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HUNT_THREAD_SANITIZER 1
#endif
#endif

TEST(NetworkThread, WithoutTheSettingHandlersRunOnTheSdksThread) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the web build has no threads (hunt refuses --ad-events-thread there)";
#endif
#ifdef HUNT_THREAD_SANITIZER
    GTEST_SKIP() << "runs the game's side off the main thread on purpose, which the thread checker reports";
#endif
    World w;
    AdsNetworkConfig config;
    config.eventsOffMainThread = true;
    SimulatedAdsNetwork net(w.engine(), config);
    std::atomic<bool> done{false};
    std::thread::id where;
    InterstitialAd::load("unit", {}, [&](std::shared_ptr<InterstitialAd>, const LoadAdError*) {
        where = std::this_thread::get_id();
        // Has to stay the last statement: the atomic store publishes the plain thread id written
        // before it, so whoever sees done as true may read the id.
        done = true;
    });
    w.seconds(0.6);  // the load came due: the network handed it to its thread
    // The main thread keeps still from here, so nothing else races the handler.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sleeps instead of running frames: the handler needs none here, as it runs directly on the
    // SDK's thread.
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Ends the test if the handler never ran, since the thread id may be read only once done is
    // true.
    ASSERT_TRUE(done);
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_TRUE(w.log().contains("Ads SDK: events are raised on the SDK's own thread"));
}

}  // namespace hunt::test

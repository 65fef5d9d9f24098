// The simulated ads SDK: events arrive later on the main-thread queue, latencies run in real time, the
// outcomes follow the configured behaviour and the seed.

#include <gtest/gtest.h>

#include "platform/ads/simulated_network.h"
#include "support/world.h"

namespace hunt::test {
namespace {

class Network : public ::testing::Test {
  protected:
    World w;
    SimulatedAdsNetwork net{w.engine()};
};

TEST_F(Network, LoadCompletesAfterItsLatencyNeverInsideTheCall) {
    net.behaviour(AdFormat::Interstitial).latencySeconds = 1.0;
    std::shared_ptr<InterstitialAd> got;
    double at = -1.0;
    InterstitialAd::load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
        EXPECT_EQ(e, nullptr);
        got = std::move(ad);
        at = w.engine().time().realtimeSinceStartup;
    });
    EXPECT_EQ(got, nullptr);
    // Time scale 0 stops game time, not the network.
    w.engine().time().timeScale = 0.f;
    w.seconds(1.1);
    ASSERT_NE(got, nullptr);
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
        net.behaviour(AdFormat::Rewarded).fillRate = 0.0;
        net.behaviour(AdFormat::Rewarded).failure = c.failure;
        bool done = false;
        RewardedAd::load("unit", {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError* e) {
            done = true;
            EXPECT_EQ(ad, nullptr);
            if (c.code == 0) {
                EXPECT_EQ(e, nullptr);
            } else {
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->code, c.code);
            }
        });
        w.seconds(1.0);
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
    ad->show([&](Reward r) { seen.push_back("reward " + std::to_string(static_cast<int>(r.amount))); });
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ad->canShowAd());
    EXPECT_TRUE(net.fullScreenAdShowing());
    w.frames(1);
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
    a->show();
    b->show();  // one full-screen ad at a time
    w.frames(1);
    EXPECT_EQ(failures, 1);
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
    view->show();
    EXPECT_FALSE(view->visible());
}

TEST_F(Network, AppStateChangesReachSubscribersOnTheNextDelivery) {
    std::vector<AppState> states;
    const int id = AppStateEventNotifier::subscribe([&](AppState s) { states.push_back(s); });
    net.sendToBackground();
    net.sendToBackground();  // no change, no event
    EXPECT_TRUE(states.empty());
    w.frames(1);
    net.bringToForeground();
    w.frames(1);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    AppStateEventNotifier::unsubscribe(id);
    net.sendToBackground();
    w.frames(1);
    EXPECT_EQ(states.size(), 2u);
}

TEST(NetworkSeed, PartialFillIsTheSameForTheSameSeed) {
    auto outcomes = [](std::uint32_t seed) {
        World w;
        AdsNetworkConfig config;
        config.seed = seed;
        config.formats[static_cast<std::size_t>(AdFormat::Interstitial)].fillRate = 0.5;
        SimulatedAdsNetwork net(w.engine(), config);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            InterstitialAd::load("u", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) {
                out += ad ? '1' : '0';
            });
        }
        w.seconds(1.0);
        return out;
    };
    const std::string a = outcomes(7);
    EXPECT_EQ(a.size(), 24u);
    EXPECT_EQ(a, outcomes(7));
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

}  // namespace
}  // namespace hunt::test

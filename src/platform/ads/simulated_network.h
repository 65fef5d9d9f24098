#pragma once
// The ad network behind the ads SDK stand-in: decides what each load returns, how long it takes and what a
// show does, and delivers every SDK event through its queue at the frame's callback delivery
// (platform/sdk/simulated_service.h).
//
// It misbehaves the way real networks do, as the run's settings say (platform/ads/ad_behaviour.h): fill,
// latency and errors that change over periods of real time, throttling after too many requests, frequency
// caps, loaded ads that expire, banners that refresh (each refresh a new impression; a failed refresh keeps
// the old creative), rewards that arrive before or after the close, paid events before or after their
// impression, and users who click an ad and leave the app for a while (the app-state notifier reports the
// background, then the foreground).
//
// While a full-screen ad is on screen the engine's application is paused, when the game asked the SDK to
// pause it (setiOSAppPauseOnBackground) and the run did not ask to keep the game running behind ads.
//
// Events are raised on the main thread at the frame's delivery. With `eventsOffMainThread` they are raised
// from the SDK's own thread instead (platform/ads/ad_event_thread.h), which hands them back to the main
// thread only when the game asked for main-thread delivery.
//
// A load request made before the SDK has started, or before consent allows ads, is served but warned
// about, every time.
//
// Latencies count in the engine's real time, so a time scale of 0 does not stop loads, and under the
// fixed-step loop a run with the same seed and the same behaviour is the same run. The network draws from
// a generator of its own, seeded from the run's seed, so ads never shift the game's own random draws; a
// chance of exactly 0 or 1 draws nothing.
//
// One network is attached at a time (the one constructed last); the SDK's calls go to it. Tests and the
// hunt command construct one beside their engine; it must not outlive that engine's frame loop.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_behaviour.h"
#include "platform/ads_sdk.h"
#include "platform/engine/random.h"
#include "platform/sdk/simulated_service.h"

namespace hunt {

class AdEventThread;
class Engine;

struct AdsNetworkConfig {
    std::uint32_t seed = 1;
    double initLatencySeconds = 0.25;
    bool initFails = false;
    // Indexed by AdFormat: the base behaviour, which the schedule changes for its periods.
    std::array<AdFormatBehaviour, kAdFormatCount> formats = defaultAdFormats();
    std::vector<AdScheduleEntry> schedule;
    bool eventsOffMainThread = false;
    // Honour the game's wish to be paused while a full-screen ad covers it. The SDK honours it on iOS only;
    // the game is an Android game, where the ad's activity covers it and the game runs on, so by default it
    // is only recorded.
    bool pauseBehindAds = false;
};

// What the network saw happen, for the demo's timeline and for tests.
struct AdActivity {
    enum class Kind {
        Initialized,
        InitFailed,
        LoadRequested,
        Loaded,
        LoadFailed,
        Shown,         // full-screen content opened
        ShowFailed,    // full-screen content failed to open
        RewardEarned,  // the user watched a rewarded format to the end
        Closed,
        BannerVisible,
        BannerHidden,
        Paid,
        Clicked,  // the user clicked the ad and left the app
        AppState,
    };
    Kind kind;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    const AdBase* ad = nullptr;  // the object concerned, for identification only; may be gone
    std::string detail;          // error text, app state, revenue
};

// The counts behind `ads report`, per format. Fills and failures count when the load completes;
// impressions when a full-screen ad opens or a banner's impression is recorded.
struct AdFormatReport {
    int requests = 0;
    int fills = 0;
    int impressions = 0;
    int clicks = 0;
    std::map<std::string, std::int64_t> revenueMicros;  // by currency code
    std::map<std::string, int> failures;                // load and show failures, by reason
};

class SimulatedAdsNetwork : public AttachedService<SimulatedAdsNetwork> {
  public:
    SimulatedAdsNetwork(Engine& engine, AdsNetworkConfig config = {});
    ~SimulatedAdsNetwork() override;

    AdsNetworkConfig& config() { return config_; }
    const AdsNetworkConfig& config() const { return config_; }
    // The base behaviour of a format; the schedule's periods change it from time to time.
    AdFormatBehaviour& behaviour(AdFormat format) {
        return config_.formats[static_cast<std::size_t>(format)];
    }
    // The behaviour in force now: the base, then every schedule entry whose period holds now, in order.
    AdFormatBehaviour behaviourNow(AdFormat format) const;

    // The device leaves the game (home button, phone call) and comes back; the notifier's subscribers hear
    // of it on the next delivery.
    void sendToBackground();
    void bringToForeground();
    AppState appState() const { return appState_; }

    // The user taps a banner on screen: an ad click, as the ones the behaviour draws (the click is heard,
    // and the user leaves the app for the advertiser's page and comes back `away` seconds later).
    void clickBanner(BannerView& view);

    bool fullScreenAdShowing() const { return onScreen_ != nullptr; }
    const FullScreenAd* adOnScreen() const { return onScreen_; }
    // Seconds of the device's clock until a loaded full-screen ad expires (negative once it has).
    double secondsToExpiry(const FullScreenAd& ad) const;
    bool expired(const FullScreenAd& ad) const;
    const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    bool raiseEventsOnMainThread() const { return raiseOnMainThread_; }
    int initializeCalls() const { return initializeCalls_; }
    // Load requests made so far for a format.
    int loadRequests(AdFormat format) const { return report(format).requests; }
    // Real seconds since start-up of each load request of a format, in order.
    const std::vector<double>& loadRequestTimes(AdFormat format) const {
        return loadRequestTimes_[static_cast<std::size_t>(format)];
    }
    const AdFormatReport& report(AdFormat format) const { return report_[static_cast<std::size_t>(format)]; }
    // Deliveries still waiting, on the queue or on the SDK's thread.
    std::size_t pendingDeliveries() const;

    // Every activity, as it happens (deliveries included, at their delivery).
    void setObserver(std::function<void(const AdActivity&)> observer) { observer_ = std::move(observer); }
    const std::vector<AdActivity>& activities() const { return activities_; }

    // --- called by the SDK's classes
    void initialize(std::function<void(const InitializationStatus*)> onComplete);
    void setRequestConfiguration(const RequestConfiguration& configuration) {
        requestConfiguration_ = configuration;
    }
    void setPauseOnBackground(bool pause);
    void setRaiseOnMainThread(bool raise) { raiseOnMainThread_ = raise; }
    int subscribeAppState(std::function<void(AppState)> handler) {
        return appStateChanged_.add(std::move(handler));
    }
    void unsubscribeAppState(int id) { appStateChanged_.remove(id); }
    // Loads a full-screen ad, made by `make` when the network fills the request; `deliver` receives the ad
    // or the error (or neither).
    void loadFullScreen(AdFormat format, const std::string& adUnitId,
                        std::shared_ptr<FullScreenAd> (*make)(const std::string& adUnitId),
                        std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)> deliver);
    void loadBanner(BannerView& view);
    void show(FullScreenAd& ad, std::function<void(Reward)> onReward);
    void bannerVisibilityChanged(BannerView& view, bool wasVisible);
    void destroyed(AdBase& ad);
    AdSize resolveSize(AdSize requested) const;

  protected:
    void deliver() override;

  private:
    struct LoadOutcome {
        bool filled = false;
        LoadFailure failure = LoadFailure::NoFill;
        std::optional<AdError> refusal;  // throttled or capped: the network's own error
        std::string refusalReason;
        double latencySeconds = 0.0;
        double lifetimeSeconds = 0.0;
    };

    double now() const { return queue().now(); }
    // Counts the request and decides its outcome now, so that draws follow the order of requests.
    LoadOutcome request(AdFormat format, const std::string& adUnitId, const AdBase* ad);
    void warnIfEarly(AdFormat format);
    bool chance(double p);
    bool withinLimit(std::deque<double>& times, const RateLimit& limit);
    void countFailure(AdFormat format, const std::string& reason);
    void showFailed(FullScreenAd& ad, const std::shared_ptr<FullScreenAd>& self, AdError error,
                    const std::string& reason);
    void impression(AdFormat format);
    void paid(AdFormat format, const AdBase& ad, const AdValue& value);
    // Raises impression and paid in the order the behaviour draws.
    void impressionAndPaid(AdBase& ad, const AdFormatBehaviour& b, const AdValue& value);
    // A banner load completed: the first one of the view, or the refresh made for its showing `refreshOf`.
    void bannerLoaded(const std::shared_ptr<BannerView>& view, const LoadOutcome& outcome,
                      std::optional<int> refreshOf);
    // The creative on screen makes an impression, and maybe a click.
    void bannerImpression(BannerView& view);
    void scheduleRefresh(BannerView& view);
    void scheduleBannerClick(BannerView& view, double delaySeconds);
    // The user follows a click out of the app and comes back `awaySeconds` later.
    void leaveApp(double awaySeconds, std::function<void()> onReturn);
    void setOnScreen(FullScreenAd* ad, std::shared_ptr<FullScreenAd> hold);
    void record(AdActivity::Kind kind, AdFormat format = AdFormat::Banner, std::string adUnitId = {},
                const AdBase* ad = nullptr, std::string detail = {});

    Engine& engine_;
    AdsNetworkConfig config_;
    Random random_;
    std::uint64_t nextResponse_ = 1;

    RequestConfiguration requestConfiguration_;
    bool pauseOnBackground_ = false;
    bool raiseOnMainThread_ = false;
    bool warnedThread_ = false;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    AppState appState_ = AppState::Foreground;
    SdkEvent<AppState> appStateChanged_;
    FullScreenAd* onScreen_ = nullptr;
    std::shared_ptr<FullScreenAd> onScreenHold_;
    std::array<AdFormatReport, kAdFormatCount> report_{};
    std::array<std::vector<double>, kAdFormatCount> loadRequestTimes_{};
    std::array<std::deque<double>, kAdFormatCount> throttleWindow_{};  // times of the requests let through
    std::array<std::deque<double>, kAdFormatCount> capWindow_{};       // times of the impressions
    std::function<void(const AdActivity&)> observer_;
    std::vector<AdActivity> activities_;
    std::unique_ptr<AdEventThread> thread_;
};

}  // namespace hunt

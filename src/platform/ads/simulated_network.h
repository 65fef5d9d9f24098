#pragma once
// The ad network behind the ads SDK stand-in: decides what each load returns, how long it takes, what a
// show does, and delivers every SDK event through its own queue, drained on the engine's main thread at a
// fixed point of the frame (the physics step, frame step 3).
//
// Latencies count in the engine's real time, so a time scale of 0 does not stop loads, and under the
// fixed-step loop a run with the same seed and the same behaviour is the same run. The network draws from
// a generator of its own, seeded from the run's seed, so ads never shift the game's own random draws.
//
// One network is attached at a time (the one constructed last); the SDK's calls go to it. Tests and the
// hunt command construct one beside their engine; it must not outlive that engine's frame loop.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/engine/random.h"

namespace hunt {

class Engine;

// What a load that does not fill reports.
enum class LoadFailure {
    NoFill,   // an error: no ad to show (code 3)
    Network,  // an error: the network failed (code 2)
    Empty,    // neither an ad nor an error, as some mediation adapters do
};

struct AdFormatBehaviour {
    double latencySeconds = 0.5;  // real seconds from a load request to its completion
    double fillRate = 1.0;        // chance that a load returns an ad, 0 to 1
    LoadFailure failure = LoadFailure::NoFill;
    bool failToOpen = false;         // a show fails to open full-screen content
    bool watchedToEnd = true;        // rewarded formats: the user earns the reward
    double onScreenSeconds = 5.0;    // real seconds a full-screen ad stays up before it closes
    std::int64_t paidMicros = 1500;  // revenue of one impression, in micros of the currency
    std::string currencyCode = "USD";
};

struct AdsNetworkConfig {
    std::uint32_t seed = 1;
    double initLatencySeconds = 0.25;
    bool initFails = false;
    // Indexed by AdFormat.
    std::array<AdFormatBehaviour, 5> formats{};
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
        AppState,
    };
    Kind kind;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    const AdBase* ad = nullptr;  // the object concerned, for identification only; may be gone
    std::string detail;          // error text, app state, revenue
};

class SimulatedAdsNetwork {
  public:
    SimulatedAdsNetwork(Engine& engine, AdsNetworkConfig config = {});
    ~SimulatedAdsNetwork();
    SimulatedAdsNetwork(const SimulatedAdsNetwork&) = delete;
    SimulatedAdsNetwork& operator=(const SimulatedAdsNetwork&) = delete;

    static SimulatedAdsNetwork* current();

    AdsNetworkConfig& config() { return config_; }
    AdFormatBehaviour& behaviour(AdFormat format) {
        return config_.formats[static_cast<std::size_t>(format)];
    }

    // The device leaves the game (home button, phone call) and comes back; the notifier's subscribers hear
    // of it on the next delivery.
    void sendToBackground();
    void bringToForeground();
    AppState appState() const { return appState_; }

    bool fullScreenAdShowing() const { return onScreen_ != nullptr; }
    const FullScreenAd* adOnScreen() const { return onScreen_; }
    const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    bool raiseEventsOnMainThread() const { return raiseOnMainThread_; }
    int initializeCalls() const { return initializeCalls_; }
    // Load requests made so far for a format.
    int loadRequests(AdFormat format) const { return loadRequests_[static_cast<std::size_t>(format)]; }
    // Real seconds since start-up of each load request of a format, in order.
    const std::vector<double>& loadRequestTimes(AdFormat format) const {
        return loadRequestTimes_[static_cast<std::size_t>(format)];
    }
    std::size_t pendingDeliveries() const { return queue_.size(); }

    // Every activity, as it happens (deliveries included, at their delivery).
    void setObserver(std::function<void(const AdActivity&)> observer) { observer_ = std::move(observer); }
    const std::vector<AdActivity>& activities() const { return activities_; }

    // --- called by the SDK's classes
    void initialize(std::function<void(const InitializationStatus*)> onComplete);
    void setRequestConfiguration(const RequestConfiguration& configuration) {
        requestConfiguration_ = configuration;
    }
    void setPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    void setRaiseOnMainThread(bool raise) { raiseOnMainThread_ = raise; }
    int subscribeAppState(std::function<void(AppState)> handler) {
        return appStateChanged_.add(std::move(handler));
    }
    void unsubscribeAppState(int id) { appStateChanged_.remove(id); }
    // Loads a full-screen ad; `deliver` receives the ad or the error (or neither).
    void loadFullScreen(AdFormat format, const std::string& adUnitId,
                        std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)> deliver);
    void loadBanner(BannerView& view);
    void show(FullScreenAd& ad, std::function<void(Reward)> onReward);
    void bannerVisibilityChanged(BannerView& view, bool wasVisible);
    void destroyed(AdBase& ad);
    AdSize resolveSize(AdSize requested) const;

  private:
    struct Key {
        double due;
        std::uint64_t seq;
        friend bool operator<(const Key& a, const Key& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        }
    };
    struct State {
        SimulatedAdsNetwork* network;
    };

    double now() const;
    // Runs `work` on the main thread `delaySeconds` of real time from now (at the earliest next frame).
    void schedule(double delaySeconds, std::function<void()> work);
    void drain();
    bool fills(const AdFormatBehaviour& behaviour);
    AdError failureError(const AdFormatBehaviour& behaviour) const;
    void record(AdActivity::Kind kind, AdFormat format = AdFormat::Banner, std::string adUnitId = {},
                const AdBase* ad = nullptr, std::string detail = {});

    Engine& engine_;
    AdsNetworkConfig config_;
    Random random_;
    std::shared_ptr<State> state_;
    SimulatedAdsNetwork* previous_ = nullptr;
    std::map<Key, std::function<void()>> queue_;
    std::uint64_t nextSeq_ = 0;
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
    std::array<int, 5> loadRequests_{};
    std::array<std::vector<double>, 5> loadRequestTimes_{};
    std::function<void(const AdActivity&)> observer_;
    std::vector<AdActivity> activities_;
};

}  // namespace hunt

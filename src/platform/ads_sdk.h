#pragma once
// The mobile ads SDK, as the game's ad manager sees it: initialisation, request configuration, banner views,
// the four full-screen formats (interstitial, rewarded, rewarded interstitial, app-open), their events, and
// the app-state notifier.
//
// Everything the SDK reports arrives later, never inside the call that caused it: loads complete after
// the network's latency, shows raise opened, impression and paid, then (the network decides the order)
// the reward and the close; every event is delivered on the engine's main thread at the frame's callback
// delivery (after physics), unless the run raises them from the SDK's own thread and the game did not ask
// for the main thread. Behind these calls sits the ad network that the run attached
// (platform/ads/simulated_network.h); with none attached a load or an initialisation never completes and
// one error says why.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

class SimulatedAdsNetwork;

// A multicast event, as the SDK's events are: any number of handlers, each removable by its id.
template <class... Args>
class SdkEvent {
  public:
    int add(std::function<void(Args...)> handler) {
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.id == id; });
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    // A handler may add or remove handlers; the walk goes over the list as it was.
    void invoke(Args... args) const {
        const auto handlers = handlers_;
        for (const auto& h : handlers)
            h.fn(args...);
    }

  private:
    struct Entry {
        int id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view adPositionName(AdPosition position);

// Width and height in density-independent pixels. An adaptive size asks for the anchored adaptive banner
// of the current orientation; its width may be kFullWidth, which the SDK resolves to the screen's width.
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = 0;
    int height = 0;
    bool adaptive = false;

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize IABBanner() { return {468, 60}; }
    static AdSize Leaderboard() { return {728, 90}; }
    // The height is the SDK's to choose, when the banner is created.
    static AdSize currentOrientationAnchoredAdaptive(int width) { return {width, 0, true}; }
    std::string toString() const;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "com.google.android.gms.ads";
    // The text form the game logs: code, message and domain.
    std::string toString() const;
};
using LoadAdError = AdError;

struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type = "coins";
    double amount = 1.0;
};

struct ResponseInfo {
    std::string responseId;
    std::string adapterClassName;
    std::string toString() const;
};

struct AdapterStatus {
    bool ready = false;
    std::string detail;
};
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

struct RequestConfiguration {
    enum class Tag { Unset, True, False };
    Tag tagForChildDirectedTreatment = Tag::Unset;
    Tag tagForUnderAgeOfConsent = Tag::Unset;
    bool sameAppKeyEnabled = false;
    std::vector<std::string> testDeviceIds;
};

enum class AppState { Background, Foreground };
std::string_view appStateName(AppState state);

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
// The number of formats, for whatever keeps something per format.
inline constexpr std::size_t kAdFormatCount = static_cast<std::size_t>(AdFormat::AppOpen) + 1;
std::string_view adFormatName(AdFormat format);

class MobileAds {
  public:
    // The completion receives the adapters' status, or null when initialisation failed. A second call
    // after success completes again at once (on the next delivery), as the SDK does.
    static void initialize(std::function<void(const InitializationStatus*)> onComplete);
    static void setRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration getRequestConfiguration();
    // Pause the app while a full-screen ad is shown, as a phone pauses the game behind another activity.
    static void setiOSAppPauseOnBackground(bool pause);
    // Raise ad events on the engine's main thread. Without it, a run whose SDK raises events from its own
    // thread calls the game's handlers there; a caller who forgets it is told once.
    static void setRaiseAdEventsOnMainThread(bool raise);
};

// The application's foreground and background changes, as the SDK observes them.
class AppStateEventNotifier {
  public:
    static int subscribe(std::function<void(AppState)> handler);
    static void unsubscribe(int id);
};

// The parts every ad object shares: its ad-unit id, its events and its destruction.
class AdBase : public std::enable_shared_from_this<AdBase> {
  public:
    explicit AdBase(AdFormat format, std::string adUnitId)
        : format_(format), adUnitId_(std::move(adUnitId)) {}
    virtual ~AdBase() = default;
    AdBase(const AdBase&) = delete;
    AdBase& operator=(const AdBase&) = delete;

    SdkEvent<AdValue> OnAdPaid;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const { return destroyed_; }
    // Drops every handler and every event still on its way (a reward already earned at the close still
    // reaches the show's callback); the object is inert afterwards.
    void destroy();

  protected:
    friend class SimulatedAdsNetwork;
    AdFormat format_;
    std::string adUnitId_;
    bool destroyed_ = false;
};

// An interstitial, rewarded, rewarded-interstitial or app-open ad once it has loaded.
class FullScreenAd : public AdBase {
  public:
    using AdBase::AdBase;
    SdkEvent<AdError> OnAdFullScreenContentFailed;

    // True while the ad is loaded, not shown yet, not destroyed and not past the network's lifetime, as the
    // real SDK answers: a game that asks before showing never shows a stale ad, and goes on to whatever else
    // it has (a show of an expired ad still fails to open with the expiry error).
    bool canShowAd() const;
    // Past the network's lifetime: still held, never to be shown.
    bool expired() const;
    bool shown() const { return shown_; }
    ResponseInfo getResponseInfo() const { return responseInfo_; }

  protected:
    friend class SimulatedAdsNetwork;
    void showWith(std::function<void(Reward)> onReward);
    bool shown_ = false;
    ResponseInfo responseInfo_;
    // The device's local time at which the network stops serving it.
    double expiresAt_ = std::numeric_limits<double>::infinity();
};

class InterstitialAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)>;
    explicit InterstitialAd(std::string adUnitId)
        : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId)) {}
    // Completes with the ad, or with an error, or (rarely) with neither.
    static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    void show() { showWith({}); }
};

class RewardedAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)>;
    explicit RewardedAd(std::string adUnitId) : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId)) {}
    static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    // The reward arrives only if the user watches to the end, just before the ad closes or (some networks)
    // after it; it arrives even when the ad was destroyed after its close.
    void show(std::function<void(Reward)> onUserEarnedReward) { showWith(std::move(onUserEarnedReward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const LoadAdError*)>;
    explicit RewardedInterstitialAd(std::string adUnitId)
        : FullScreenAd(AdFormat::RewardedInterstitial, std::move(adUnitId)) {}
    static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    void show(std::function<void(Reward)> onUserEarnedReward) { showWith(std::move(onUserEarnedReward)); }
};

class AppOpenAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const LoadAdError*)>;
    explicit AppOpenAd(std::string adUnitId) : FullScreenAd(AdFormat::AppOpen, std::move(adUnitId)) {}
    static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    void show() { showWith({}); }
};

// A banner anchored on screen. A view that has loaded is visible at once unless it was hidden; a hidden
// view stays loaded and shows again on show(). Create it with std::make_shared.
class BannerView : public AdBase {
  public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<LoadAdError> OnBannerAdLoadFailed;

    void loadAd(const AdRequest& request);
    void show();
    void hide();

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return loaded_; }
    bool hidden() const { return hidden_; }
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
    // The view's text form: its format, size and anchor.
    std::string toString() const;

  private:
    friend class AdBase;
    friend class SimulatedAdsNetwork;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool impressionPending_ = false;  // a fresh load has not been seen on screen yet
    bool settling_ = false;           // its loaded handlers are running; it appears after them
    int refreshGeneration_ = 0;  // counts its showings: a refresh or click made for an earlier one lapses
};

}  // namespace hunt

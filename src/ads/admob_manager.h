#pragma once
// Owns every advertisement the game requests, over the ads SDK and its consent SDK. It turns the ad-unit
// records of five formats into per-slot state, gathers consent, initialises the SDK once per process, then
// preloads the full-screen slots on a staggered schedule (interstitial at once, rewarded 4 s later,
// rewarded interstitial 8 s later with one slot each) and requests the app-open ad.
//
// Slot i of a format always uses record i, ad-unit id i and loaded ad i. Banners load the first time the
// game asks to show them and then stay in their slot; full-screen slots reload after every close or failed
// show; the app-open ad is shown at start-up if it loads within the start-up window, and on returns to the
// foreground while it is fresh. Every status line goes through PrintStatus. On a device below the memory
// gate nothing is started and every advertising operation only writes "LowRAM".
//
// Ads may be requested only when consent is obtained or not required, and only through a started SDK: no ad
// is loaded or shown before the SDK has started with that consent (declined, a failed form or update, an SDK
// that never started: no ads, no revenue), and none after the consent has been taken back. A banner asked for
// before then waits: its slot stays wanted and loads once the SDK has started, so the menu's top banner still
// appears. Every other request made before then is dropped: the full-screen slots and the app-open ad are
// loaded by the start-up sequence anyway, and a show finds nothing ready (a reward request gets the facade's
// "not available" answer).
//
// The game never calls this directly: it goes through AdsController.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/consent_sdk.h"
#include "platform/engine.h"

namespace hunt {

enum class BannerAdSize : std::int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    adaptiveSize = 4,
};

class AdmobManager : public Component {
  public:
    using Action = std::function<void()>;

    // --- ad-unit records, filled by the scene content
    struct _bannerAd {
        std::string ANDROID;
        std::string IOS;  // never read
        AdPosition _AdPosition = AdPosition::Bottom;
        BannerAdSize adSize = BannerAdSize::Banner;
        AdSize _adsize;  // cache of the size built from adSize

        // Builds the size to request from adSize, caching it; an unknown value returns the cache as it is.
        AdSize _AdSize();
    };
    // The record of every other format (the full-screen ones and app-open): the same two ids.
    struct _adUnit {
        std::string ANDROID;
        std::string IOS;  // never read
    };
    using _InterstitialAd = _adUnit;
    using _RewardedAd = _adUnit;
    using _RewardedInterstitalAd = _adUnit;
    using _appOpen = _adUnit;

    // The full-screen formats shown on demand, in their preloading order; each names its entry in
    // fullScreen_ and its row in admob_fullscreen.cpp's table of formats.
    enum class FullScreen : std::size_t { Interstitial, Rewarded, RewardedInterstitial, Count };

    // One full-screen format's slots: slot i is record i, ad-unit id i and loaded ad i.
    struct FullScreenSlots {
        std::vector<_adUnit> units;                      // the records, filled by the scene content
        std::vector<std::string> ids;                    // the effective ad-unit ids, built at start
        std::vector<std::shared_ptr<FullScreenAd>> ads;  // the loaded ads, built at start, empty until loaded
    };

    // The ads SDK's public test units, used for every slot of a format in test mode.
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kTestRewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
    static constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";

    // --- fields, in declaration order
    bool _TestMode = true;  // overwritten by the facade's TestMode
    bool StopShowingAdsOnLowEndDevices = false;
    int minRamSize_GB = 1;  // gigabytes; holds megabytes (x 1024) once the manager has started
    float deviceRam = 0.f;  // megabytes, recorded at start
    bool lowRam = false;
    // SDK state, one per process (one run of the game: see PerRun): none = not started or last attempt
    // failed; false = under way; true = done.
    static inline PerRun<std::optional<bool>> _isInitialized;
    Ref<ConsentGatherer> _consentController;

    std::vector<std::shared_ptr<BannerView>> _bannerViews;
    std::vector<bool> _bannerLoaded;
    std::vector<bool> _bannerShowing;
    std::vector<bool> _bannerShowingForAppOpen;
    std::vector<std::string> _BannerAdId;
    std::vector<_bannerAd> _BannerAdUnit;

  private:
    // Before the fields that name its entries, so that it is built first.
    std::array<FullScreenSlots, static_cast<std::size_t>(FullScreen::Count)> fullScreen_;

  public:
    // The full-screen formats' fields are their entries in the table of formats, under their own names.
    std::vector<std::shared_ptr<FullScreenAd>>& _interstitialAd = slots(FullScreen::Interstitial).ads;
    std::vector<std::string>& InterstitialAdId = slots(FullScreen::Interstitial).ids;
    std::vector<_InterstitialAd>& _InterstitialAdUnit = slots(FullScreen::Interstitial).units;

    std::vector<std::shared_ptr<FullScreenAd>>& _rewardedAd = slots(FullScreen::Rewarded).ads;
    std::vector<std::string>& RewardedAdId = slots(FullScreen::Rewarded).ids;
    std::vector<_RewardedAd>& _RewardedAdUnit = slots(FullScreen::Rewarded).units;

    std::vector<std::shared_ptr<FullScreenAd>>& _rewardedIntertitialAd =
        slots(FullScreen::RewardedInterstitial).ads;
    std::vector<std::string>& RewardedInterstitialAdId = slots(FullScreen::RewardedInterstitial).ids;
    std::vector<_RewardedInterstitalAd>& _RewardedInterstitalAdUnit =
        slots(FullScreen::RewardedInterstitial).units;

    std::chrono::duration<double> TIMEOUT = std::chrono::hours(4);  // lifetime of a loaded app-open ad
    double _expireTime = 0.0;  // device local time (seconds, see Engine::localTime) when the ad goes stale
    std::shared_ptr<AppOpenAd> _appOpenAd;
    bool canShowAppOpen = true;
    bool showFirstOpen = false;
    std::string _AppOpenAdId;
    int SecondslimitToShowAppOpen = 3;  // seconds of game time the start-up window stays open
    bool CanShowAppopenAtStartup = true;
    _appOpen _AppOpenAdUnit;

    // --- set-up and consent
    void Start_Banner();
    void Start_Interstitial();
    void Start_Rewarded();
    void Start_RewardedInterstitial();
    void Start_AppOpen();
    void Start_UserConsent();
    void InitializeGoogleMobileAdsConsent();
    void InitializeGoogleMobileAds();
    void PrintStatus(const std::string& message, bool errorLog);

    // --- banners
    void LoadAndShow_BannerAd(int index);
    void Show_BannerAd(int index);
    void Hide_BannerAd(int index);
    void Destroy_BannerAd(int index);
    void HideBannersForOpenApp();
    void ShowBannersForOpenApp();

    // --- full-screen formats
    void RequestAndLoadInterstitialAd(int index);
    void ShowInterstitialAd(int index);
    void DestroyInterstitialAd(int index);
    void RequestAndLoadRewardedAd(int index);
    void ShowRewardedAd(int index, Action _reward, Action _failed);
    void DestroyRewardedlAd(int index);
    void RequestAndLoadRewarded_InterstitalAd(int index);
    void ShowRewarded_InterstitalAd(int index, Action _reward);
    void ShowRewarded_InterstitalAd(int index, Action _reward, Action _failed);
    void DestroyRewarded_InterstitalAd(int index);

    // --- app-open
    void LoadAppOpenAd();
    void ShowAdIfAvailable();
    void DestroyAppOpenAd();
    void OnAppStateChanged(AppState state);
    void RegisterEventHandlers(AppOpenAd& ad);

    FullScreenSlots& slots(FullScreen format) { return fullScreen_[static_cast<std::size_t>(format)]; }
    const FullScreenSlots& slots(FullScreen format) const {
        return fullScreen_[static_cast<std::size_t>(format)];
    }

  protected:
    void start() override;
    void onDestroy() override;

  private:
    Coroutine StartSecond();
    Coroutine InitiliazeAdUnits();
    // Writes "LowRAM" and returns true when the memory gate applies.
    bool lowRamGate();
    // The SDK has started and consent lets ads be requested.
    static bool adsReady();
    // Writes why and returns true when ads may not be requested yet (see the file comment).
    bool consentGate(const std::string& what);
    // Loads the banner slots that were asked for before the SDK could take them.
    void loadWantedBanners();
    // The banner slot `index` names, after the memory gate and the slot checks with their status lines.
    std::optional<std::size_t> bannerSlot(int index);
    void logAdEvent(const std::string& eventName, const std::string& parameterName,
                    const std::string& parameterValue);
    void logPaidEvent(const AdValue& value, const std::string& parameterValue);
    // Reports records without an Android id once, when the state is built outside test mode.
    void checkIds(const char* format, const std::vector<std::string>& ids);

    // The effective ad-unit ids of `records`: the test unit in test mode, else each record's trimmed Android
    // id.
    std::vector<std::string> adUnitIds(const std::vector<_adUnit>& records, const char* testId) const;

    // --- the full-screen formats on one road (admob_fullscreen.cpp), each told by its row of the table
    enum class ShowOutcome { Refused, OutOfRange, Shown, NotReady };
    void startFullScreen(FullScreen format);
    void requestAndLoad(FullScreen format, int index);
    void onLoaded(FullScreen format, int index, std::shared_ptr<FullScreenAd> ad, const LoadAdError* error);
    // The guards, then the slot's ad shown with `onReward` when it can be, else `failed` and a new request;
    // an index outside the slots is left to the caller, each format answering it in its own words.
    ShowOutcome show(FullScreen format, int index, std::function<void(Reward)> onReward,
                     const Action& failed);
    void destroy(FullScreen format, int index);
    // The memory gate and the status line of a format without records; true when the operation may go on.
    bool hasUnits(FullScreen format, bool sayWhenNone);

    int appStateSubscription_ = 0;
    bool reportedMissingAnalytics_ = false;
};

}  // namespace hunt

#pragma once
// The single entry point through which the game asks for advertisements. A process-wide singleton on an
// object that survives scene loads; it holds the ad manager, decides its test mode, applies the persisted
// "AdsRemoved" flag to banners and interstitials, and adds three things of its own: the format chosen when
// the game asks for a reward (rewarded, then rewarded interstitial, then interstitial, then the
// ad-not-available panel), an optional countdown panel before a full-screen ad (counted in real time), and
// the suppression of the next app-open ad after every full-screen ad it shows.
//
// Callers test that Instance exists; a missing facade only means that no ad is shown. `_reward` runs at
// most once per request and never together with `_failed`, which runs only synchronously.

#include <functional>
#include <memory>

#include "ads/admob_manager.h"
#include "ads/ads_facade.h"
#include "platform/engine.h"

namespace hunt {

class AdsController : public Component, public AdsFacade {
  public:
    using Action = std::function<void()>;

    struct _loadingAdStuff {
        Ref<GameObject> Canvas;
        Ref<GameObject> _Timer_Panel;
        Ref<GameObject> _BackGround;
        int _CountdownTime = 5;  // seconds
        Ref<Text> _CountdownDisplay;
    };

    static inline Ref<AdsController> Instance;
    static constexpr const char* kAdsRemovedKey = "AdsRemoved";

    bool TestMode = true;
    Ref<GameObject> adNotAvailableImage;
    Ref<AdmobManager> _admobManager;
    _loadingAdStuff _LoadingAdStuff;
    bool _adsRemoved = false;

    void ShowBanner_Admob(int index) override;
    void HideBanner_Admob(int index) override;
    void DestroyBanner_Admob(int index);
    void HideAllBanners();
    void ShowBanner_Top() { ShowBanner_Admob(0); }
    void HideBanner_Top() { HideBanner_Admob(0); }
    void ShowBanner_TopLeft() { ShowBanner_Admob(1); }
    void HideBanner_TopLeft() { HideBanner_Admob(1); }
    void ShowBanner_MrectBottomLeft() override { ShowBanner_Admob(2); }
    void HideBanner_MrectBottomLeft() override { HideBanner_Admob(2); }

    void ShowInterstitial(int index) override;
    void ShowInterstitialAd_Admob() { ShowInterstitial(0); }
    void ShowInterstitial_Loading(int index, bool showWhenLoaded, bool showbackGround, bool pauseTimeScale);
    void ShowInterstitialAd_Loading_Admob() { ShowInterstitial_Loading(0, false, true, true); }

    void ShowRewardedAd(int index, Action _reward, Action _failed) override;
    void ShowRewardedAd_Admob(Action _reward) { ShowRewardedAd(0, std::move(_reward), nullptr); }
    void ShowRewardedAd_Admob(Action _reward, Action _failed) {
        ShowRewardedAd(0, std::move(_reward), std::move(_failed));
    }
    void ShowRewarded_Loading(int index, Action _reward, Action _failed, bool showWhenLoaded,
                              bool showbackGround, bool pauseTimeScale);
    void ShowRewardedAd_Loading_Admob(Action _reward) {
        ShowRewarded_Loading(0, std::move(_reward), nullptr, false, true, true);
    }
    void ShowRewardedAd_Loading_Admob(Action _reward, Action _failed) {
        ShowRewarded_Loading(0, std::move(_reward), std::move(_failed), false, true, true);
    }

    void ShowAdNotAvailablePanel();
    void HideAdNotAvailablePanel();
    void Test_ShowReward();
    void Test_Reward() {}
    void PrintStatus(const std::string& /*message*/, bool /*errorLog*/) {}

  protected:
    void awake() override;
    void start() override;
    void onApplicationQuit() override;

  private:
    Coroutine InterstitialCountdown(int index, bool showWhenLoaded, bool showbackGround, bool pauseTimeScale);
    Coroutine RewardedCountdown(int index, Action reward, Action failed, bool showWhenLoaded,
                                bool showbackGround, bool pauseTimeScale);
    void beginCountdown(bool showbackGround, bool pauseTimeScale);
    void endCountdown();
    void closeCountdownPanels();
    void display(int seconds);
    // Slot queries that read as empty for an index outside the manager's slots.
    template <class Ad>
    static bool showable(const std::vector<std::shared_ptr<Ad>>& slots, int index);
    template <class Ad>
    static bool held(const std::vector<std::shared_ptr<Ad>>& slots, int index);
};

}  // namespace hunt

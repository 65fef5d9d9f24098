#pragma once
// The one seam through which the level flow and the menus reach advertising.
//
// The game calls the ads facade only when it exists. Until the facade is plugged in here (setAdsFacade),
// adsFacade() returns null and every caller skips its ad call: banners stay hidden, scene changes load
// without an interstitial, and a rewarded request grants nothing. The facade keeps the calling convention
// the game relies on: a reward callback is called once when the reward is granted and not at all otherwise,
// later, never from inside ShowRewardedAd.

#include <functional>

namespace hunt {

class AdsFacade {
  public:
    virtual ~AdsFacade() = default;
    virtual void ShowBanner_Admob(int slot) = 0;
    virtual void HideBanner_Admob(int slot) = 0;
    virtual void ShowBanner_MrectBottomLeft() = 0;
    virtual void HideBanner_MrectBottomLeft() = 0;
    virtual void ShowInterstitial(int index) = 0;
    // `onFailed` may be empty.
    virtual void ShowRewardedAd(int index, std::function<void()> onReward,
                                std::function<void()> onFailed) = 0;
};

namespace ads {
inline constexpr int kTopBannerSlot = 0;
inline constexpr int kMrectBannerSlot = 2;
inline constexpr int kInterstitialIndex = 0;
inline constexpr int kRewardedIndex = 0;
}  // namespace ads

// The live facade, or null while there is none. Not owned.
AdsFacade* adsFacade();
void setAdsFacade(AdsFacade* facade);

}  // namespace hunt

#pragma once
// What the level flow and the menus ask of advertising: the operations of the ads facade they call.
//
// adsFacade() is the live AdsController::Instance, or null when there is none, in which case every caller
// skips its ad call: banners stay hidden, scene changes load without an interstitial, and a rewarded request
// grants nothing. Tests may put a stand-in facade in its place (setAdsFacade). The facade keeps the calling
// convention the game relies on: a reward callback is called once when the reward is granted and not at all
// otherwise, later, never from inside ShowRewardedAd.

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

// The stand-in set for a test, else the live AdsController, else null. Not owned.
AdsFacade* adsFacade();
// Puts a stand-in in place of the live facade (null removes it).
void setAdsFacade(AdsFacade* facade);

}  // namespace hunt

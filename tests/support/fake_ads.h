#pragma once
// A stand-in ads facade for tests: records every call, and holds the last rewarded request's callbacks until
// the test grants (or fails) it, the way a real facade answers later. Installed for the object's lifetime.

#include <functional>
#include <string>
#include <vector>

#include "ads/ads_facade.h"

namespace hunt::test {

class FakeAds : public AdsFacade {
  public:
    FakeAds() { setAdsFacade(this); }
    ~FakeAds() override { setAdsFacade(nullptr); }

    std::vector<std::string> calls;

    void ShowBanner_Admob(int slot) override { calls.push_back("ShowBanner_Admob " + std::to_string(slot)); }
    void HideBanner_Admob(int slot) override { calls.push_back("HideBanner_Admob " + std::to_string(slot)); }
    void ShowBanner_MrectBottomLeft() override { calls.push_back("ShowBanner_MrectBottomLeft"); }
    void HideBanner_MrectBottomLeft() override { calls.push_back("HideBanner_MrectBottomLeft"); }
    void ShowInterstitial(int index) override {
        calls.push_back("ShowInterstitial " + std::to_string(index));
    }
    void ShowRewardedAd(int index, std::function<void()> onReward, std::function<void()> onFailed) override {
        calls.push_back("ShowRewardedAd " + std::to_string(index));
        reward_ = std::move(onReward);
        failed_ = std::move(onFailed);
    }

    bool pendingReward() const { return static_cast<bool>(reward_); }
    // The user watched the ad to the end: the reward callback runs once.
    void grant() {
        auto r = std::move(reward_);
        reward_ = nullptr;
        if (r) r();
    }

  private:
    std::function<void()> reward_;
    std::function<void()> failed_;
};

}  // namespace hunt::test

// AdmobManager's full-screen formats shown on demand: interstitial, rewarded and rewarded interstitial.
// Every close or failed show reloads the slot, so each slot always has an ad loading or loaded.

#include <charconv>

#include "ads/admob_manager.h"
#include "platform/compat.h"

namespace hunt {

namespace {

std::string paid(const AdValue& v) {
    return std::to_string(v.valueMicros) + " " + v.currencyCode;
}

// A double in its shortest round-trip form ("1", "2.5"), as the reward amount's default text.
std::string amountText(double amount) {
    char buf[32];
    const auto result = compat::to_chars(buf, buf + sizeof buf, amount);
    return std::string(buf, result.ptr);
}

template <class T>
bool inRange(const std::vector<T>& v, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < v.size();
}

// Keeps the slot's ownership rule when two loads overlap: the ad that arrives last stays, and the one it
// replaces is destroyed rather than dropped while still holding its handlers.
template <class Ad>
void store(std::shared_ptr<Ad>& slot, std::shared_ptr<Ad> ad) {
    if (slot && slot != ad) slot->destroy();
    slot = std::move(ad);
}

}  // namespace

// ---------------------------------------------------------------- interstitial

void AdmobManager::RequestAndLoadInterstitialAd(int index) {
    if (lowRamGate()) return;
    if (_InterstitialAdUnit.empty()) return;
    if (!inRange(InterstitialAdId, index)) {
        PrintStatus("_interstitialAd " + std::to_string(index) + " is Out of bound", true);
        return;
    }
    if (consentGate("Interstitial ad " + std::to_string(index))) return;
    const auto i = static_cast<std::size_t>(index);
    if (_interstitialAd[i]) {
        _interstitialAd[i]->destroy();
        _interstitialAd[i].reset();
    }
    const Ref<AdmobManager> self(*this);
    InterstitialAd::load(
        InterstitialAdId[i], AdRequest{},
        [self, i, index](std::shared_ptr<InterstitialAd> ad, const LoadAdError* error) {
            AdmobManager* m = self.get();
            if (!m || i >= m->_interstitialAd.size()) return;
            const std::string n = std::to_string(index);
            if (error) {
                m->PrintStatus(
                    "Interstitial ad " + n + " failed to load an ad with error : " + error->toString(), true);
                return;
            }
            if (!ad) {
                m->PrintStatus("Unexpected error: Interstitial ad  " + n +
                                   " load event fired with null ad and null error.",
                               true);
                return;
            }
            store(m->_interstitialAd[i], ad);
            ad->OnAdPaid.add([self, i, n](const AdValue& value) {
                AdmobManager* m = self.get();
                if (!m || i >= m->InterstitialAdId.size()) return;
                m->logPaidEvent(value,
                                ", Formate = Interstitial, Interstitial Ad Id = " + m->InterstitialAdId[i]);
                m->PrintStatus("Interstitial ad  " + n + " paid " + paid(value) + ".", true);
            });
            ad->OnAdFullScreenContentClosed.add([self, index, n] {
                AdmobManager* m = self.get();
                if (!m) return;
                m->RequestAndLoadInterstitialAd(index);
                m->PrintStatus("Interstitial ad " + n + " full screen content closed. ", true);
            });
            ad->OnAdFullScreenContentFailed.add([self, index, n](const AdError& e) {
                AdmobManager* m = self.get();
                if (!m) return;
                m->RequestAndLoadInterstitialAd(index);
                m->PrintStatus("Interstitial ad " + n +
                                   " failed to open full screen content with error : " + e.toString(),
                               true);
            });
        });
}

void AdmobManager::ShowInterstitialAd(int index) {
    if (lowRamGate()) return;
    if (_InterstitialAdUnit.empty()) {
        PrintStatus("_InterstitialAdUnit is Null", true);
        return;
    }
    if (!inRange(InterstitialAdId, index)) {
        PrintStatus("Interstitial Ad " + std::to_string(index) + " is Out of bound", true);
        return;
    }
    if (consentGate("Interstitial ad " + std::to_string(index))) return;
    InterstitialAd* ad = _interstitialAd[static_cast<std::size_t>(index)].get();
    if (ad && ad->canShowAd()) {
        ad->show();
        return;
    }
    RequestAndLoadInterstitialAd(index);
    PrintStatus("Interstitial ad " + std::to_string(index) + " is not ready yet.", true);
}

void AdmobManager::DestroyInterstitialAd(int index) {
    if (lowRamGate()) return;
    if (_InterstitialAdUnit.empty()) {
        PrintStatus("_InterstitialAdUnit is Null", true);
        return;
    }
    if (!inRange(_interstitialAd, index)) return;
    auto& slot = _interstitialAd[static_cast<std::size_t>(index)];
    if (slot) {
        slot->destroy();
        slot.reset();
    }
}

// ---------------------------------------------------------------- rewarded

void AdmobManager::RequestAndLoadRewardedAd(int index) {
    if (lowRamGate()) return;
    if (_RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null", true);
        return;
    }
    if (!inRange(RewardedAdId, index)) {
        PrintStatus("Rewarded Ad " + std::to_string(index) + " is Out of bound", true);
        return;
    }
    if (consentGate("Rewarded ad " + std::to_string(index))) return;
    const auto i = static_cast<std::size_t>(index);
    if (_rewardedAd[i]) {
        _rewardedAd[i]->destroy();
        _rewardedAd[i].reset();
    }
    const Ref<AdmobManager> self(*this);
    RewardedAd::load(
        RewardedAdId[i], AdRequest{},
        [self, i, index](std::shared_ptr<RewardedAd> ad, const LoadAdError* error) {
            AdmobManager* m = self.get();
            if (!m || i >= m->_rewardedAd.size()) return;
            if (error) {
                m->PrintStatus("Rewarded ad failed to load an ad with error : " + error->toString(), true);
                return;
            }
            if (!ad) {
                m->PrintStatus("Unexpected error: Rewarded load event fired with null ad and null error.",
                               true);
                return;
            }
            store(m->_rewardedAd[i], ad);
            ad->OnAdPaid.add([self, i](const AdValue& value) {
                AdmobManager* m = self.get();
                if (!m || i >= m->RewardedAdId.size()) return;
                m->PrintStatus("Rewarded ad paid " + paid(value) + ".", true);
                m->logPaidEvent(value, ", Formate = Rewarded video, Rewarded Ad Id = " + m->RewardedAdId[i]);
            });
            ad->OnAdFullScreenContentOpened.add([self] {
                if (AdmobManager* m = self.get())
                    m->PrintStatus("Rewarded ad full screen content opened.", true);
            });
            ad->OnAdFullScreenContentClosed.add([self, index] {
                AdmobManager* m = self.get();
                if (!m) return;
                m->RequestAndLoadRewardedAd(index);
                m->PrintStatus("Rewarded ad full screen content closed.", true);
            });
            ad->OnAdFullScreenContentFailed.add([self, index](const AdError& e) {
                AdmobManager* m = self.get();
                if (!m) return;
                m->RequestAndLoadRewardedAd(index);
                m->PrintStatus("Rewarded ad failed to open full screen content with error : " + e.toString(),
                               true);
            });
        });
}

void AdmobManager::ShowRewardedAd(int index, Action _reward, Action _failed) {
    if (lowRamGate()) return;
    if (_RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null", true);
        return;
    }
    if (!inRange(RewardedAdId, index)) {
        if (_failed) _failed();
        return;
    }
    if (consentGate("Rewarded ad " + std::to_string(index))) {
        if (_failed) _failed();
        return;
    }
    RewardedAd* ad = _rewardedAd[static_cast<std::size_t>(index)].get();
    if (ad && ad->canShowAd()) {
        ad->show([_reward](Reward) {
            if (_reward) _reward();
        });
        return;
    }
    if (_failed) _failed();
    RequestAndLoadRewardedAd(index);
}

void AdmobManager::DestroyRewardedlAd(int index) {
    if (lowRamGate()) return;
    if (_RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null", true);
        return;
    }
    // An index outside the slots has nothing to destroy.
    if (!inRange(_rewardedAd, index)) return;
    auto& slot = _rewardedAd[static_cast<std::size_t>(index)];
    if (slot) {
        slot->destroy();
        slot.reset();
    }
}

// ---------------------------------------------------------------- rewarded interstitial

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    if (lowRamGate()) return;
    if (_RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitalAdUnit is Null", true);
        return;
    }
    if (!inRange(RewardedInterstitialAdId, index)) return;
    if (consentGate("RewardedInterstital ad " + std::to_string(index))) return;
    const auto i = static_cast<std::size_t>(index);
    if (_rewardedIntertitialAd[i]) {
        _rewardedIntertitialAd[i]->destroy();
        _rewardedIntertitialAd[i].reset();
    }
    const Ref<AdmobManager> self(*this);
    RewardedInterstitialAd::load(
        RewardedInterstitialAdId[i], AdRequest{},
        [self, i, index](std::shared_ptr<RewardedInterstitialAd> ad, const LoadAdError* error) {
            AdmobManager* m = self.get();
            if (!m || i >= m->_rewardedIntertitialAd.size()) return;
            if (error) {
                m->PrintStatus("RewardedInterstital ad failed to load with error: " + error->message, true);
                return;
            }
            if (!ad) {
                m->PrintStatus("RewardedInterstital ad failed to load.", true);
                return;
            }
            store(m->_rewardedIntertitialAd[i], ad);
            ad->OnAdPaid.add([self, i](const AdValue& value) {
                AdmobManager* m = self.get();
                if (!m || i >= m->RewardedInterstitialAdId.size()) return;
                m->PrintStatus("Rewarded interstitial ad paid " + paid(value) + ".", true);
                m->logPaidEvent(value, ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = " +
                                           m->RewardedInterstitialAdId[i]);
            });
            ad->OnAdFullScreenContentClosed.add([self, index] {
                AdmobManager* m = self.get();
                if (!m) return;
                m->RequestAndLoadRewarded_InterstitalAd(index);
                m->PrintStatus("Rewarded interstitial ad full screen content closed.", true);
            });
            ad->OnAdFullScreenContentFailed.add([self, index](const AdError& e) {
                AdmobManager* m = self.get();
                if (!m) return;
                m->RequestAndLoadRewarded_InterstitalAd(index);
                m->PrintStatus("Rewarded interstitial ad failed to open full screen content with error : " +
                                   e.toString(),
                               true);
            });
        });
}

namespace {
// The rewarded-interstitial shown event names its ad type in the pattern of the banner's ", Ad Type = Banner
// ".
constexpr const char* kRewardedInterstitialAdType = ", Ad Type = RewardedInterstitial ";
}  // namespace

void AdmobManager::ShowRewarded_InterstitalAd(int index, Action _reward) {
    if (lowRamGate()) return;
    if (_RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitalAdUnit is Null", true);
        return;
    }
    if (!inRange(RewardedInterstitialAdId, index)) {
        PrintStatus("RewardedInterstitial ad is not ready yet.", true);
        return;
    }
    if (consentGate("RewardedInterstital ad " + std::to_string(index))) return;
    RewardedInterstitialAd* ad = _rewardedIntertitialAd[static_cast<std::size_t>(index)].get();
    if (!ad || !ad->canShowAd()) {
        RequestAndLoadRewarded_InterstitalAd(index);
        return;
    }
    const Ref<AdmobManager> self(*this);
    const std::string id = RewardedInterstitialAdId[static_cast<std::size_t>(index)];
    ad->show([self, _reward, id](Reward reward) {
        if (_reward) _reward();
        AdmobManager* m = self.get();
        if (!m) return;
        m->logAdEvent("Ad Action = Show", kRewardedInterstitialAdType,
                      ", RewardedInterstitial Ad Id = " + id);
        m->PrintStatus("RewardedInterstital ad granted a reward: " + amountText(reward.amount), true);
    });
}

void AdmobManager::ShowRewarded_InterstitalAd(int index, Action _reward, Action _failed) {
    if (lowRamGate()) return;
    if (_RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitalAdUnit is Null", true);
        return;
    }
    if (!inRange(RewardedInterstitialAdId, index)) {
        if (_failed) _failed();
        RequestAndLoadRewarded_InterstitalAd(index);
        PrintStatus("Rewarded_Interstitalad is not ready yet, failed.", true);
        return;
    }
    if (consentGate("RewardedInterstital ad " + std::to_string(index))) {
        if (_failed) _failed();
        return;
    }
    RewardedInterstitialAd* ad = _rewardedIntertitialAd[static_cast<std::size_t>(index)].get();
    if (!ad || !ad->canShowAd()) {
        if (_failed) _failed();
        RequestAndLoadRewarded_InterstitalAd(index);
        return;
    }
    const Ref<AdmobManager> self(*this);
    const std::string id = RewardedInterstitialAdId[static_cast<std::size_t>(index)];
    ad->show([self, _reward, id](Reward) {
        if (_reward) _reward();
        if (AdmobManager* m = self.get())
            m->logAdEvent("Ad Action = Show", kRewardedInterstitialAdType,
                          ", RewardedInterstitial Ad Id = " + id);
    });
}

void AdmobManager::DestroyRewarded_InterstitalAd(int index) {
    if (lowRamGate()) return;
    if (_RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitalAdUnit is Null", true);
        return;
    }
    if (!inRange(_rewardedIntertitialAd, index)) return;
    auto& slot = _rewardedIntertitialAd[static_cast<std::size_t>(index)];
    if (slot) {
        slot->destroy();
        slot.reset();
    }
}

}  // namespace hunt

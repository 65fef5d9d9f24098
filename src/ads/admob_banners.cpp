// AdmobManager's banner slots: created and loaded on first show, then kept hidden or visible until the slot
// is destroyed; hidden all together while an app-open ad covers the screen.

#include "ads/admob_manager.h"

#include <optional>

namespace hunt {

namespace {
std::string paid(const AdValue& v) {
    return std::to_string(v.valueMicros) + " " + v.currencyCode;
}
}  // namespace

void AdmobManager::LoadAndShow_BannerAd(int index) {
    PrintStatus("_Banner LoadAndShow called ", true);
    if (lowRamGate()) return;
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit " + std::to_string(index) + " is Null", true);
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= _bannerViews.size()) {
        PrintStatus("Index for _bannerViews " + std::to_string(index) + " is Out of Bound", true);
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    if (_bannerViews[i]) {
        PrintStatus("returning Because _bannerViews[index] " + _bannerViews[i]->toString(), true);
        return;
    }
    // Not yet: the slot stays as wanted as the caller left it and loads when the SDK has started.
    if (consentGate("_bannerViews " + std::to_string(index) + " waits")) return;
    auto view = std::make_shared<BannerView>(_BannerAdId[i], _BannerAdUnit[i]._AdSize(),
                                             _BannerAdUnit[i]._AdPosition);
    _bannerViews[i] = view;

    const Ref<AdmobManager> self(*this);
    const std::string slot = "_bannerViews " + std::to_string(index);
    view->OnBannerAdLoaded.add([self, i] {
        AdmobManager* m = self.get();
        if (!m || i >= m->_bannerLoaded.size()) return;
        m->_bannerLoaded[i] = true;
        if (!m->_bannerShowing[i]) {
            m->Hide_BannerAd(static_cast<int>(i));
            return;
        }
        // Wanted again after a hide while it was loading: the view kept the hide, so undo it, or the slot
        // would stay blank while the game believes it visible.
        if (BannerView* v = m->_bannerViews[i].get(); v && v->hidden()) v->show();
    });
    view->OnBannerAdLoadFailed.add([self, i, slot](const LoadAdError& error) {
        AdmobManager* m = self.get();
        if (!m || i >= m->_bannerLoaded.size()) return;
        // Only a view that never loaded is left without a creative. A refresh that fails keeps the banner
        // it already shows, so the slot stays loaded: clearing it would leave a hidden banner hidden for
        // good, every later show waiting on a load that the view will not make again.
        m->PrintStatus(slot + " Banner ad failed to load with error: " + error.message, true);
    });
    view->OnAdPaid.add([self, i, slot](const AdValue& value) {
        AdmobManager* m = self.get();
        if (!m || i >= m->_BannerAdId.size()) return;
        m->PrintStatus(slot + " Banner view paid " + paid(value) + ".", true);
        m->logPaidEvent(value, ", Formate = Banner, Banner Ad Id = " + m->_BannerAdId[i]);
    });
    view->OnAdImpressionRecorded.add([self, slot] {
        if (AdmobManager* m = self.get()) m->PrintStatus(slot + " Banner view recorded an impression.", true);
    });
    view->OnAdClicked.add([self, slot] {
        AdmobManager* m = self.get();
        if (!m) return;
        m->PrintStatus(slot + " Banner ad recorded a click.", true);
        // The click takes the player out of the game; coming back from the advertiser's page is no moment
        // for an app-open ad.
        m->canShowAppOpen = false;
    });
    view->OnAdFullScreenContentOpened.add([self, slot] {
        if (AdmobManager* m = self.get())
            m->PrintStatus(slot + " Banner view full screen content opened.", true);
    });
    view->OnAdFullScreenContentClosed.add([self, slot] {
        if (AdmobManager* m = self.get())
            m->PrintStatus(slot + " Banner view full screen content closed.", true);
    });
    view->loadAd(AdRequest{});
}

std::optional<std::size_t> AdmobManager::bannerSlot(int index) {
    if (lowRamGate()) return std::nullopt;
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit " + std::to_string(index) + " is Null", true);
        return std::nullopt;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= _bannerViews.size()) {
        PrintStatus("_bannerViews " + std::to_string(index) + " is Out of bound", true);
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

void AdmobManager::Show_BannerAd(int index) {
    PrintStatus("_Banner Show", true);
    const auto slot = bannerSlot(index);
    if (!slot) return;
    const std::size_t i = *slot;
    if (_bannerViews[i] && _bannerLoaded[i]) {
        if (consentGate("_bannerViews " + std::to_string(index) + " stays hidden")) {
            _bannerShowing[i] = true;
            return;
        }
        _bannerViews[i]->show();
        _bannerShowing[i] = true;
        logAdEvent("Ad Action = Show", ", Ad Type = Banner ",
                   ", Formate = Banner, Banner Ad Id = " + _BannerAdId[i]);
        return;
    }
    // A view still loading shows itself when it loads, because the slot is now wanted.
    _bannerShowing[i] = true;
    LoadAndShow_BannerAd(index);
}

void AdmobManager::Hide_BannerAd(int index) {
    PrintStatus("_Banner Hide", true);
    const auto slot = bannerSlot(index);
    if (!slot) return;
    const std::size_t i = *slot;
    if (_bannerViews[i]) _bannerViews[i]->hide();
    _bannerShowing[i] = false;
}

void AdmobManager::Destroy_BannerAd(int index) {
    PrintStatus("_Banner Destroy", true);
    const auto slot = bannerSlot(index);
    if (!slot) return;
    const std::size_t i = *slot;
    if (_bannerViews[i]) _bannerViews[i]->destroy();
    _bannerViews[i].reset();
    _bannerLoaded[i] = false;
    _bannerShowing[i] = false;
}

void AdmobManager::HideBannersForOpenApp() {
    for (std::size_t i = 0; i < _BannerAdUnit.size() && i < _bannerShowing.size(); ++i) {
        if (!_bannerShowing[i]) continue;
        _bannerShowingForAppOpen[i] = true;
        Hide_BannerAd(static_cast<int>(i));
    }
}

void AdmobManager::ShowBannersForOpenApp() {
    for (std::size_t i = 0; i < _BannerAdUnit.size() && i < _bannerShowingForAppOpen.size(); ++i) {
        if (!_bannerShowingForAppOpen[i]) continue;
        _bannerShowingForAppOpen[i] = false;
        Show_BannerAd(static_cast<int>(i));
    }
}

}  // namespace hunt

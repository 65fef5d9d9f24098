// AdmobManager's app-open ad: one ad held loaded for TIMEOUT, shown at start-up when it loads within the
// start-up window and on returns to the foreground, except the first return after another full-screen ad.

#include "ads/admob_manager.h"

namespace hunt {

namespace {
const char* boolText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

// Both gates come before the slot is touched, so a refused call keeps the ad already held. Past
// them the old ad is destroyed first, and the slot stays empty until a request answers.
void AdmobManager::LoadAppOpenAd() {
    PrintStatus("Loading app open ad.", true);
    if (lowRamGate()) return;
    if (consentGate("App open ad")) return;
    if (_appOpenAd) {
        PrintStatus("Destroying app open ad.", true);
        _appOpenAd->destroy();
        _appOpenAd.reset();
    }
    AppOpenAd::load(
        _AppOpenAdId, AdRequest{},
        [self = Ref<AdmobManager>(*this)](std::shared_ptr<AppOpenAd> ad, const LoadAdError* error) {
            // The answer can arrive after the manager has gone, so the callback holds a Ref and
            // stops when it no longer resolves.
            AdmobManager* m = self.get();
            if (!m) return;
            // A failed load is not retried here; the next ShowAdIfAvailable that finds no usable
            // ad asks again.
            if (error) {
                m->PrintStatus("App open ad failed to load an ad with error : " + error->toString(), true);
                return;
            }
            if (!ad) {
                m->PrintStatus("Unexpected error: App open ad load event fired with  null ad and null error.",
                               true);
                return;
            }
            m->PrintStatus("App open ad loaded with response : " + ad->getResponseInfo().toString(), true);
            // Two overlapping requests: the later ad replaces the earlier, which goes through the SDK.
            if (m->_appOpenAd && m->_appOpenAd != ad) m->_appOpenAd->destroy();
            m->_appOpenAd = ad;
            m->PrintStatus(std::string("showFirstOpen = ") + boolText(m->showFirstOpen), true);
            // The ad's age counts from its arrival, not from the request: arriving at 100 with a
            // TIMEOUT count of 50, it can be shown while localTime is below 150.
            m->_expireTime = m->engine().localTime() + m->TIMEOUT.count();
            // The handlers must be in place before the start-up show below, since closing that ad
            // is what restores the banners and loads the next one.
            m->RegisterEventHandlers(*ad);
            // showFirstOpen turns true after the first start-up attempt, whether or not an ad
            // appeared, so the reload after each close holds its ad instead of showing it at once.
            if (!m->showFirstOpen && m->CanShowAppopenAtStartup) {
                m->PrintStatus(std::string("showFirstOpen = ") + boolText(m->showFirstOpen), true);
                m->ShowAdIfAvailable();
                m->showFirstOpen = true;
            }
        });
}

void AdmobManager::ShowAdIfAvailable() {
    if (lowRamGate()) return;
    if (consentGate("App open ad")) return;
    // A false flag skips exactly one show and is spent by it: after a banner click, the first
    // return to the foreground only sets it back to true, and the second may show an ad. The gates
    // come first, so a gated call does not spend it.
    if (!canShowAppOpen) {
        canShowAppOpen = true;
        return;
    }
    // An expired ad falls through to LoadAppOpenAd, which destroys it and requests another. That
    // one is held for a later call unless the start-up show is still due.
    if (_appOpenAd && _appOpenAd->canShowAd() && engine().localTime() < _expireTime) {
        PrintStatus("Showing app open ad.", true);
        _appOpenAd->show();
        HideBannersForOpenApp();
        return;
    }
    LoadAppOpenAd();
    PrintStatus("App open ad is not ready yet.", true);
}

void AdmobManager::DestroyAppOpenAd() {
    if (lowRamGate()) return;
    if (_appOpenAd) {
        PrintStatus("Destroying app open ad.", true);
        _appOpenAd->destroy();
        _appOpenAd.reset();
    }
}

void AdmobManager::OnAppStateChanged(AppState state) {
    if (lowRamGate()) return;
    PrintStatus("App State changed to : " + std::string(appStateName(state)), true);
    if (state == AppState::Foreground) ShowAdIfAvailable();
}

void AdmobManager::RegisterEventHandlers(AppOpenAd& ad) {
    const Ref<AdmobManager> self(*this);
    ad.OnAdPaid.add([self](const AdValue& value) {
        if (AdmobManager* m = self.get())
            m->logPaidEvent(value, ", Formate = AppOpen, _AppOpen AdId = " + m->_AppOpenAdId);
    });
    ad.OnAdImpressionRecorded.add([self] {
        if (AdmobManager* m = self.get()) m->PrintStatus("App open ad recorded an impression.", true);
    });
    ad.OnAdClicked.add([self] {
        AdmobManager* m = self.get();
        if (!m) return;
        m->PrintStatus("App open ad was clicked.", true);
        // The return from the click finds this ad still on screen: showing or reloading then would destroy
        // it under the player, and its close would never bring the banners back.
        m->canShowAppOpen = false;
    });
    ad.OnAdFullScreenContentOpened.add([self] {
        if (AdmobManager* m = self.get()) m->PrintStatus("App open ad full screen content opened.", true);
    });
    // The banners come back before the reload, which destroys the ad just closed and requests its
    // successor.
    ad.OnAdFullScreenContentClosed.add([self] {
        AdmobManager* m = self.get();
        if (!m) return;
        m->ShowBannersForOpenApp();
        m->LoadAppOpenAd();
        m->PrintStatus("App open ad full screen content closed.", true);
    });
    // No close can be counted on after a failed show, so this handler also restores the banners
    // and reloads.
    ad.OnAdFullScreenContentFailed.add([self](const AdError& e) {
        AdmobManager* m = self.get();
        if (!m) return;
        m->PrintStatus("App open ad failed to open full screen content with error : " + e.toString(), true);
        m->ShowBannersForOpenApp();
        m->LoadAppOpenAd();
    });
}

}  // namespace hunt

#include "ads/admob_manager.h"

#include "analytics/firebase_analytics_handler.h"

namespace hunt {

namespace {

std::string trimmed(const std::string& s) {
    constexpr const char* kSpace = " \t\n\r\v\f";
    const auto first = s.find_first_not_of(kSpace);
    // Blank input ends here, because substr would throw for a start of npos. The empty result is
    // what checkIds() and Start_AppOpen() report as a missing id.
    if (first == std::string::npos) return {};
    // For " ca-app\n" the first kept character is at 1 and the last at 6, so the length is 6 - 1 +
    // 1 = 6 and "ca-app" remains.
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Returns one id per record, keeping blank ones too, since dropping an entry would shift the later
// ids away from their records and slots.
template <class Record>
std::vector<std::string> idsFor(const std::vector<Record>& records, bool testMode, const char* testId) {
    std::vector<std::string> ids;
    ids.reserve(records.size());
    for (const Record& r : records)
        ids.push_back(testMode ? std::string(testId) : trimmed(r.ANDROID));
    return ids;
}

}  // namespace

// The size is rebuilt on each call, so the adaptive case follows the orientation at that moment
// instead of an earlier cached one.
AdSize AdmobManager::_bannerAd::_AdSize() {
    switch (adSize) {
        case BannerAdSize::Banner: _adsize = AdSize::Banner(); break;
        case BannerAdSize::MediumRectangle: _adsize = AdSize::MediumRectangle(); break;
        case BannerAdSize::IABBanner: _adsize = AdSize::IABBanner(); break;
        case BannerAdSize::Leaderboard: _adsize = AdSize::Leaderboard(); break;
        case BannerAdSize::adaptiveSize:
            _adsize = AdSize::currentOrientationAnchoredAdaptive(AdSize::kFullWidth);
            break;
    }
    return _adsize;
}

void AdmobManager::start() {
    MobileAds::setiOSAppPauseOnBackground(true);
    MobileAds::setRaiseAdEventsOnMainThread(true);
    Start_Banner();
    // Start_Interstitial, Start_Rewarded, Start_RewardedInterstitial: every full-screen format, in order.
    for (std::size_t f = 0; f < fullScreen_.size(); ++f)
        startFullScreen(static_cast<FullScreen>(f));
    Start_AppOpen();
    startCoroutine(StartSecond());
    minRamSize_GB *= 1024;
    deviceRam = static_cast<float>(engine().device().systemMemorySizeMB);
    if (StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize_GB)) {
        lowRam = true;
        return;
    }
    Start_UserConsent();
}

void AdmobManager::onDestroy() {
    // Zero means there is no subscription, as when the SDK never finished starting.
    if (appStateSubscription_ != 0) {
        AppStateEventNotifier::unsubscribe(appStateSubscription_);
        appStateSubscription_ = 0;
    }
}

// The window is counted from start(), so time spent on consent and SDK start-up uses it up. It
// closes whether or not an app-open ad has arrived.
Coroutine AdmobManager::StartSecond() {
    co_await WaitForSeconds{static_cast<float>(SecondslimitToShowAppOpen)};
    CanShowAppopenAtStartup = false;
}

// Expects the list made by idsFor(), so the index in the message is also the index of the scene
// record to correct.
void AdmobManager::checkIds(const char* format, const std::vector<std::string>& ids) {
    // A missing id is a configuration error of the scene; the slot still exists, and its loads fail in the
    // SDK, so the error is said once here where it can be fixed.
    if (_TestMode) return;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].empty())
            PrintStatus(std::string(format) + " " + std::to_string(i) + " has no ANDROID ad-unit id", true);
    }
}

std::vector<std::string> AdmobManager::adUnitIds(const std::vector<_adUnit>& records,
                                                 const char* testId) const {
    return idsFor(records, _TestMode, testId);
}

void AdmobManager::Start_Banner() {
    // _TestMode is read while the ids are built, so it must have its final value before start();
    // changing it later leaves these ids as they are.
    _BannerAdId = idsFor(_BannerAdUnit, _TestMode, kTestBannerId);
    checkIds("_BannerAdUnit", _BannerAdId);
    const std::size_t n = _BannerAdUnit.size();
    // A null view marks a slot that holds no banner. The four vectors get the same length, so an
    // index valid for one is valid for all of them.
    _bannerViews.assign(n, nullptr);
    _bannerLoaded.assign(n, false);
    _bannerShowing.assign(n, false);
    _bannerShowingForAppOpen.assign(n, false);
}

// This format has a single id and no slots, so the missing-id check is made here instead of
// through checkIds().
void AdmobManager::Start_AppOpen() {
    _AppOpenAdId = _TestMode ? std::string(kTestAppOpenId) : trimmed(_AppOpenAdUnit.ANDROID);
    if (!_TestMode && _AppOpenAdId.empty()) PrintStatus("_AppOpenAdUnit has no ANDROID ad-unit id", true);
}

void AdmobManager::Start_UserConsent() {
    if (ConsentInformation::canRequestAds()) InitializeGoogleMobileAds();
    // Every run refreshes the consent information, even when an earlier decision already lets ads start.
    InitializeGoogleMobileAdsConsent();
}

void AdmobManager::InitializeGoogleMobileAdsConsent() {
    Log::info("Google Mobile Ads gathering consent.");
    ConsentGatherer* gatherer = _consentController.get();
    if (!gatherer) {
        Log::error("AdmobManager: _consentController is not assigned; consent cannot be gathered.");
        return;
    }
    // The callback holds a Ref instead of this because the answer may come after the manager is
    // gone.
    gatherer->Gather([self = Ref<AdmobManager>(*this)](std::optional<std::string> error) {
        if (error)
            Log::warning("Failed to gather consent with error: " + *error);
        else
            Log::info("Google Mobile Ads consent updated.");
        AdmobManager* manager = self.get();
        // Consent is tested even after an error, so a failed update does not block ads that an
        // earlier decision already allows.
        if (manager && ConsentInformation::canRequestAds()) manager->InitializeGoogleMobileAds();
    });
}

void AdmobManager::InitializeGoogleMobileAds() {
    if (_isInitialized->has_value()) return;
    _isInitialized = false;
    if (!_TestMode && ConsentInformation::canRequestAds()) {
        RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = RequestConfiguration::Tag::False;
        configuration.tagForUnderAgeOfConsent = RequestConfiguration::Tag::False;
        configuration.sameAppKeyEnabled = true;
        MobileAds::setRequestConfiguration(configuration);
    }
    Log::info("Google Mobile Ads Initializing.");
    MobileAds::initialize([self = Ref<AdmobManager>(*this)](const InitializationStatus* status) {
        if (!status) {
            Log::warning("Google Mobile Ads initialization failed.");
            _isInitialized->reset();
            return;
        }
        Log::info("Google Mobile Ads initialization complete.");
        _isInitialized = true;
        AdmobManager* manager = self.get();
        if (!manager) return;
        manager->loadWantedBanners();
        manager->startCoroutine(manager->InitiliazeAdUnits());
        manager->appStateSubscription_ = AppStateEventNotifier::subscribe([self](AppState state) {
            if (AdmobManager* m = self.get()) m->OnAppStateChanged(state);
        });
        manager->LoadAppOpenAd();
    });
}

// errorLog selects the coloured #ADs# markup; both forms are written at info level.
void AdmobManager::PrintStatus(const std::string& message, bool errorLog) {
    if (errorLog)
        Log::info("<color=yellow>#ADs# </color> " + message + "<color=yellow> #ADs#</color>");
    else
        Log::info(message);
}

bool AdmobManager::lowRamGate() {
    if (!lowRam) return false;
    PrintStatus("LowRAM", true);
    return true;
}

bool AdmobManager::adsReady() {
    // An empty optional and false both compare unequal to true. Consent is read afresh on each
    // call, so taking it back has effect from the next check.
    return _isInitialized == true && ConsentInformation::canRequestAds();
}

// The result is the reverse of adsReady(): true tells the caller to stop.
bool AdmobManager::consentGate(const std::string& what) {
    if (adsReady()) return false;
    PrintStatus(what + ": ads cannot be requested until the ads SDK has started with consent.", true);
    return true;
}

void AdmobManager::loadWantedBanners() {
    for (std::size_t i = 0; i < _bannerShowing.size() && i < _bannerViews.size(); ++i) {
        // _bannerShowing also serves as the "wanted" mark that the facade sets before the SDK is
        // ready. Slots that already have a view are skipped so that they are not loaded twice.
        if (_bannerShowing[i] && !_bannerViews[i]) LoadAndShow_BannerAd(static_cast<int>(i));
    }
}

void AdmobManager::logAdEvent(const std::string& eventName, const std::string& parameterName,
                              const std::string& parameterValue) {
    // The handler is looked up for each event, so one that appears later is still used. While it
    // is missing, events are dropped and the error is logged once per manager.
    if (FirebaseAnalyticsHandler* analytics = FirebaseAnalyticsHandler::Instance.get()) {
        analytics->LogFirebaseEvent(eventName, parameterName, parameterValue);
        return;
    }
    if (!reportedMissingAnalytics_) {
        reportedMissingAnalytics_ = true;
        Log::error("AdmobManager: FirebaseAnalyticsHandler.Instance is missing; ad events are not sent.");
    }
}

void AdmobManager::logPaidEvent(const AdValue& value, const std::string& parameterValue) {
    // The analytics parameter carries the micros as a 32-bit integer, wrapping as the original cast did.
    const auto narrowed = static_cast<std::int32_t>(value.valueMicros);
    // The currency goes into the event name and the amount into the parameter name: 2500000 micros
    // gives ", adValue.Value = 2500000".
    logAdEvent("adValue.CurrencyCode = " + value.currencyCode,
               ", adValue.Value = " + std::to_string(narrowed), parameterValue);
}

}  // namespace hunt

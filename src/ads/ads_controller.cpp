#include "ads/ads_controller.h"

#include <string>

namespace hunt {

namespace {
// Scene references may be unassigned or destroyed, so an empty one is skipped and callers need no
// check of their own.
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
}  // namespace

// held() has to come first: it rules out bad indexes and null slots before the pointer is used.
// The template can be defined in this source file because it is private and used only here.
template <class Ad>
bool AdsController::showable(const std::vector<std::shared_ptr<Ad>>& slots, int index) {
    return held(slots, index) && slots[static_cast<std::size_t>(index)]->canShowAd();
}

// Tells only that an ad object is in the slot; it may still be unable to show, which showable()
// checks. With two slots, index 2 and index -1 both give false.
template <class Ad>
bool AdsController::held(const std::vector<std::shared_ptr<Ad>>& slots, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < slots.size() &&
           slots[static_cast<std::size_t>(index)];
}

void AdsController::awake() {
    if (!Instance) {
        // The first instance claims the singleton and survives scene loads; a later one destroys
        // its own object.
        Instance = Ref<AdsController>(*this);
        engine().dontDestroyOnLoad(gameObject());
    } else {
        engine().destroy(gameObject());
    }
    if (AdmobManager* manager = _admobManager.get())
        manager->_TestMode = TestMode;
    else
        Log::error("AdsController: _admobManager is not assigned; no ad can be shown.");
    PrefsStore& prefs = engine().prefs();
    // Without the stored key the field keeps its present value. With it, only 1 means that ads are
    // removed.
    if (prefs.hasKey(kAdsRemovedKey)) _adsRemoved = prefs.getInt(kAdsRemovedKey) == 1;
}

void AdsController::start() {
    setActive(_LoadingAdStuff.Canvas, false);
    setActive(_LoadingAdStuff._Timer_Panel, false);
    engine().device().sleepTimeout = SleepTimeout::NeverSleep;
}

void AdsController::onApplicationQuit() {
    // Undoes the NeverSleep that start() sets.
    engine().device().sleepTimeout = SleepTimeout::SystemSetting;
}

// ---------------------------------------------------------------- banners

void AdsController::ShowBanner_Admob(int index) {
    AdmobManager* m = _admobManager.get();
    if (!m || m->_BannerAdUnit.empty() || _adsRemoved) return;
    // An index outside the slots goes straight to the manager, whose guards report it.
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < m->_bannerShowing.size();
    // Reading _bannerLoaded is covered by the check on _bannerShowing, since the manager gives
    // both vectors the same length. A banner that is loaded but hidden only needs showing again,
    // not a new request.
    if (valid && m->_bannerLoaded[static_cast<std::size_t>(index)] &&
        !m->_bannerShowing[static_cast<std::size_t>(index)]) {
        m->Show_BannerAd(index);
        return;
    }
    // Marked before the call so that the wish survives if the SDK is not ready: the manager loads
    // the marked slots that have no view once initialisation succeeds.
    if (valid) m->_bannerShowing[static_cast<std::size_t>(index)] = true;
    m->LoadAndShow_BannerAd(index);
}

// Hiding or destroying a slot without a record has nothing to act on.
static bool hasRecord(const AdmobManager& m, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < m._BannerAdUnit.size();
}

void AdsController::HideBanner_Admob(int index) {
    AdmobManager* m = _admobManager.get();
    if (!m || _adsRemoved || !hasRecord(*m, index)) return;
    m->Hide_BannerAd(index);
}

void AdsController::DestroyBanner_Admob(int index) {
    AdmobManager* m = _admobManager.get();
    if (!m || _adsRemoved || !hasRecord(*m, index)) return;
    m->Destroy_BannerAd(index);
}

void AdsController::HideAllBanners() {
    AdmobManager* m = _admobManager.get();
    if (!m) return;
    // Goes through HideBanner_Admob() so that each record passes the same guards as a single hide.
    for (std::size_t i = 0; i < m->_BannerAdUnit.size(); ++i)
        HideBanner_Admob(static_cast<int>(i));
}

// ---------------------------------------------------------------- full-screen

void AdsController::ShowInterstitial(int index) {
    AdmobManager* m = _admobManager.get();
    if (!m || m->_InterstitialAdUnit.empty() || _adsRemoved) return;
    if (showable(m->_interstitialAd, index)) {
        m->ShowInterstitialAd(index);
        m->canShowAppOpen = false;
        return;
    }
    // Nothing is shown in this case; the load only prepares the slot for a later request, and the
    // app-open flag stays untouched.
    m->RequestAndLoadInterstitialAd(index);
}

void AdsController::ShowRewardedAd(int index, Action _reward, Action _failed) {
    AdmobManager* m = _admobManager.get();
    if (!m || m->_RewardedAdUnit.empty()) return;
    if (showable(m->_rewardedAd, index)) {
        m->ShowRewardedAd(index, std::move(_reward), std::move(_failed));
        m->canShowAppOpen = false;
        return;
    }
    if (showable(m->_rewardedIntertitialAd, index)) {
        m->RequestAndLoadRewardedAd(index);
        m->ShowRewarded_InterstitalAd(index, std::move(_reward), std::move(_failed));
        m->canShowAppOpen = false;
        return;
    }
    // A rewarded ad that expired in its slot is never shown and never closes, so nothing else would replace
    // it: the request that passed it over asks for a fresh one, and the next request can have it.
    if (held(m->_rewardedAd, index) && m->_rewardedAd[static_cast<std::size_t>(index)]->expired())
        m->RequestAndLoadRewardedAd(index);
    if (showable(m->_interstitialAd, index)) {
        m->ShowInterstitialAd(index);
        m->canShowAppOpen = false;
        m->RequestAndLoadRewarded_InterstitalAd(index);
        // The last fallback grants the reward as the interstitial opens, watched to the end or not.
        if (_reward) _reward();
        return;
    }
    ShowAdNotAvailablePanel();
    if (_failed) _failed();
    m->RequestAndLoadRewarded_InterstitalAd(index);
}

void AdsController::Test_ShowReward() {
    ShowRewardedAd(
        0,
        [self = Ref<AdsController>(*this)] {
            if (AdsController* c = self.get()) c->Test_Reward();
        },
        nullptr);
}

// ---------------------------------------------------------------- not-available panel

void AdsController::ShowAdNotAvailablePanel() {
    GameObject* panel = adNotAvailableImage.get();
    if (!panel) return;
    panel->setActive(true);
    // The panel takes itself down after one second, so callers do not have to hide it.
    invoke("HideAdNotAvailablePanel", 1.f, [this] { HideAdNotAvailablePanel(); });
}

void AdsController::HideAdNotAvailablePanel() {
    setActive(adNotAvailableImage, false);
}

// ---------------------------------------------------------------- countdowns

void AdsController::display(int seconds) {
    if (Text* text = _LoadingAdStuff._CountdownDisplay.get()) text->text = std::to_string(seconds);
}

// The time scale is set in both cases, so a countdown that does not pause puts the game at normal
// speed even if another value was active.
void AdsController::beginCountdown(bool showbackGround, bool pauseTimeScale) {
    setActive(_LoadingAdStuff.Canvas, true);
    setActive(_LoadingAdStuff._Timer_Panel, true);
    setActive(_LoadingAdStuff._BackGround, showbackGround);
    engine().time().timeScale = pauseTimeScale ? 0.f : 1.f;
}

// Runs before the ad is requested, so the game is no longer paused by the countdown even if no ad
// turns out to be available. The canvas and backdrop stay up until closeCountdownPanels().
void AdsController::endCountdown() {
    display(0);
    setActive(_LoadingAdStuff._Timer_Panel, false);
    engine().time().timeScale = 1.f;
}

void AdsController::closeCountdownPanels() {
    // Once the ad has been asked for, the countdown has nothing left to say; left up, its canvas and
    // backdrop would cover the game after the ad closes.
    setActive(_LoadingAdStuff.Canvas, false);
    setActive(_LoadingAdStuff._BackGround, false);
}

void AdsController::ShowInterstitial_Loading(int index, bool showWhenLoaded, bool showbackGround,
                                             bool pauseTimeScale) {
    AdmobManager* m = _admobManager.get();
    // Checked before the coroutine starts, so no countdown appears or pauses the game when
    // interstitials are ruled out.
    if (!m || m->_InterstitialAdUnit.empty() || _adsRemoved) return;
    startCoroutine(InterstitialCountdown(index, showWhenLoaded, showbackGround, pauseTimeScale));
}

Coroutine AdsController::InterstitialCountdown(int index, bool showWhenLoaded, bool showbackGround,
                                               bool pauseTimeScale) {
    beginCountdown(showbackGround, pauseTimeScale);
    int remaining = _LoadingAdStuff._CountdownTime;
    // With the default of 5 the display runs 5, 4, 3, 2, 1 over five seconds, and endCountdown()
    // then writes 0. A time of zero or less skips the wait altogether.
    while (remaining > 0) {
        display(remaining);
        // Real time is needed because beginCountdown() may have set the time scale to 0, which
        // would hold up a wait in game time.
        co_await WaitForSecondsRealtime{1.f};
        // Fetched again after each wait, since the manager may have been destroyed in the
        // meantime.
        AdmobManager* m = _admobManager.get();
        // The slot is tested after each full second, so showWhenLoaded shortens the countdown to
        // one second at the least, even if the ad was there from the beginning.
        if (showWhenLoaded && m && held(m->_interstitialAd, index))
            remaining = 0;
        else
            --remaining;
    }
    endCountdown();
    AdmobManager* m = _admobManager.get();
    // Being held was enough to end the wait, but showing needs canShowAd(). If that fails, the
    // countdown closes without an ad.
    if (m && showable(m->_interstitialAd, index)) {
        m->ShowInterstitialAd(index);
        m->canShowAppOpen = false;
    }
    closeCountdownPanels();
}

void AdsController::ShowRewarded_Loading(int index, Action _reward, Action _failed, bool showWhenLoaded,
                                         bool showbackGround, bool pauseTimeScale) {
    AdmobManager* m = _admobManager.get();
    // As in ShowRewardedAd(), removed ads do not block rewards.
    if (!m || m->_RewardedAdUnit.empty()) return;
    startCoroutine(RewardedCountdown(index, std::move(_reward), std::move(_failed), showWhenLoaded,
                                     showbackGround, pauseTimeScale));
}

Coroutine AdsController::RewardedCountdown(int index, Action reward, Action failed, bool showWhenLoaded,
                                           bool showbackGround, bool pauseTimeScale) {
    beginCountdown(showbackGround, pauseTimeScale);
    if (AdmobManager* m = _admobManager.get()) {
        // The countdown doubles as loading time. At most one request is made: the rewarded ad if
        // its slot is empty, otherwise the rewarded interstitial if that one is missing.
        if (!held(m->_rewardedAd, index))
            m->RequestAndLoadRewardedAd(index);
        else if (!held(m->_rewardedIntertitialAd, index))
            m->RequestAndLoadRewarded_InterstitalAd(index);
    }
    int remaining = _LoadingAdStuff._CountdownTime;
    while (remaining > 0) {
        display(remaining);
        co_await WaitForSecondsRealtime{1.f};
        AdmobManager* m = _admobManager.get();
        // Either rewarded format ends the wait, because ShowRewardedAd() can use both; a loaded
        // interstitial does not, as it is only the last resort.
        if (showWhenLoaded && m && (held(m->_rewardedAd, index) || held(m->_rewardedIntertitialAd, index)))
            remaining = 0;
        else
            --remaining;
    }
    endCountdown();
    // The choice of format is made now, not when the countdown began, so an ad that arrived
    // meanwhile counts. If none can show, this call puts up the not-available panel and runs
    // failed.
    ShowRewardedAd(index, std::move(reward), std::move(failed));
    closeCountdownPanels();
}

}  // namespace hunt

/*
 * Forwards the game's ads SDK calls to whichever SimulatedAdsNetwork is attached, which decides
 * outcomes and timing. Calls that need a network go through network(), which reports a missing
 * one; queries and teardown use current() and stay quiet. Full-screen loads share loadFormat,
 * which brings the network's untyped ad back to the type asked for. The ad objects hold state that
 * both sides use: the network sets shown_ and loaded_, while destroy(), show() and hide() change
 * destroyed_ and hidden_ and then tell the network.
 */
#include "platform/ads_sdk.h"

#include "platform/ads/simulated_network.h"
#include "platform/engine/log.h"

namespace hunt {

namespace {

// An SDK call with no network behind it can never complete; say so once rather than hang silently.
SimulatedAdsNetwork* network() {
    return SimulatedAdsNetwork::require("Ads SDK: no ad network is attached; requests will not complete.");
}

// T must be the class that belongs to `format`. The captureless lambda becomes the plain function
// pointer loadFullScreen expects and creates a T, which is what makes the static cast back to T
// valid. A null ad stays null through the cast, so failures reach onLoaded unchanged. Without a
// network onLoaded is never called.
template <class T>
void loadFormat(AdFormat format, const std::string& adUnitId,
                std::function<void(std::shared_ptr<T>, const LoadAdError*)> onLoaded) {
    SimulatedAdsNetwork* n = network();
    if (!n) return;
    n->loadFullScreen(
        format, adUnitId,
        [](const std::string& id) -> std::shared_ptr<FullScreenAd> { return std::make_shared<T>(id); },
        [onLoaded = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad, const LoadAdError* e) {
            if (onLoaded) onLoaded(std::static_pointer_cast<T>(std::move(ad)), e);
        });
}

}  // namespace

std::string_view adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "Unknown";
}

std::string_view appStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

std::string_view adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded interstitial";
        case AdFormat::AppOpen: return "app-open";
    }
    return "unknown";
}

// A fixed 320 by 50 size reads "320x50"; an adaptive one resolved to 360 by 50 reads
// "AdaptiveBanner 360x50". "FullWidth" appears only while the width is still the kFullWidth
// marker.
std::string AdSize::toString() const {
    if (adaptive)
        return "AdaptiveBanner " + (width == kFullWidth ? std::string("FullWidth") : std::to_string(width)) +
               "x" + std::to_string(height);
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string AdError::toString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::toString() const {
    return "{ ResponseId: " + responseId + ", Adapter: " + adapterClassName + " }";
}

void MobileAds::initialize(std::function<void(const InitializationStatus*)> onComplete) {
    if (SimulatedAdsNetwork* n = network()) n->initialize(std::move(onComplete));
}

void MobileAds::setRequestConfiguration(const RequestConfiguration& configuration) {
    if (SimulatedAdsNetwork* n = network()) n->setRequestConfiguration(configuration);
}

RequestConfiguration MobileAds::getRequestConfiguration() {
    SimulatedAdsNetwork* n = SimulatedAdsNetwork::current();
    return n ? n->requestConfiguration() : RequestConfiguration{};
}

void MobileAds::setiOSAppPauseOnBackground(bool pause) {
    if (SimulatedAdsNetwork* n = network()) n->setPauseOnBackground(pause);
}

void MobileAds::setRaiseAdEventsOnMainThread(bool raise) {
    if (SimulatedAdsNetwork* n = network()) n->setRaiseOnMainThread(raise);
}

// Without a network the handler is dropped and the id returned is 0.
int AppStateEventNotifier::subscribe(std::function<void(AppState)> handler) {
    SimulatedAdsNetwork* n = network();
    return n ? n->subscribeAppState(std::move(handler)) : 0;
}

void AppStateEventNotifier::unsubscribe(int id) {
    // Quietly: this runs from destruction hooks, possibly after the network has gone.
    if (SimulatedAdsNetwork* n = SimulatedAdsNetwork::current()) n->unsubscribeAppState(id);
}

void AdBase::destroy() {
    if (destroyed_) return;
    // Set before anything else, so a repeated call returns at once and network callbacks that
    // check destroyed() stop raising events for this ad.
    destroyed_ = true;
    OnAdPaid.clear();
    OnAdImpressionRecorded.clear();
    OnAdClicked.clear();
    OnAdFullScreenContentOpened.clear();
    OnAdFullScreenContentClosed.clear();
    if (auto* full = dynamic_cast<FullScreenAd*>(this)) full->OnAdFullScreenContentFailed.clear();
    if (auto* banner = dynamic_cast<BannerView*>(this)) {
        // Worked out from the two flags because destroyed_ is already true here. The network
        // compares this earlier state with the present one to decide whether the banner has just
        // left the screen.
        const bool wasVisible = banner->loaded_ && !banner->hidden_;
        banner->OnBannerAdLoaded.clear();
        banner->OnBannerAdLoadFailed.clear();
        if (SimulatedAdsNetwork* n = SimulatedAdsNetwork::current())
            n->bannerVisibilityChanged(*banner, wasVisible);
    }
    if (SimulatedAdsNetwork* n = SimulatedAdsNetwork::current()) n->destroyed(*this);
}

// Without a network nothing counts as expired.
bool FullScreenAd::expired() const {
    const SimulatedAdsNetwork* n = SimulatedAdsNetwork::current();
    return n && n->expired(*this);
}

// Looks at the ad's own state only. A show can still fail after this returns true, for instance
// when another ad is on screen or the app is in the background.
bool FullScreenAd::canShowAd() const {
    return !destroyed_ && !shown_ && !expired();
}

// Without a network neither the show nor the reward callback happens.
void FullScreenAd::showWith(std::function<void(Reward)> onReward) {
    if (SimulatedAdsNetwork* n = network()) n->show(*this, std::move(onReward));
}

void InterstitialAd::load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    loadFormat<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(onLoaded));
}

void RewardedAd::load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    loadFormat<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(onLoaded));
}

void RewardedInterstitialAd::load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    loadFormat<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId, std::move(onLoaded));
}

void AppOpenAd::load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    loadFormat<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(onLoaded));
}

// The size is resolved once, here. A banner built before a network is attached keeps the size it
// was given, including an unresolved adaptive width.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdBase(AdFormat::Banner, std::move(adUnitId)), size_(size), position_(position) {
    if (SimulatedAdsNetwork* n = SimulatedAdsNetwork::current()) size_ = n->resolveSize(size);
}

void BannerView::loadAd(const AdRequest&) {
    if (destroyed_) return;
    if (SimulatedAdsNetwork* n = network()) n->loadBanner(*this);
}

void BannerView::show() {
    if (destroyed_) return;
    // Taken before hidden_ changes, so the network can tell a real change from a call that alters
    // nothing, such as showing a banner that is already visible.
    const bool was = visible();
    hidden_ = false;
    if (SimulatedAdsNetwork* n = SimulatedAdsNetwork::current()) n->bannerVisibilityChanged(*this, was);
}

void BannerView::hide() {
    if (destroyed_) return;
    const bool was = visible();
    hidden_ = true;
    if (SimulatedAdsNetwork* n = SimulatedAdsNetwork::current()) n->bannerVisibilityChanged(*this, was);
}

std::string BannerView::toString() const {
    return "BannerView(" + size_.toString() + ", " + std::string(adPositionName(position_)) +
           (loaded_ ? ", loaded" : ", not loaded") + ")";
}

}  // namespace hunt

#include "platform/ads/simulated_network.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hunt {

namespace {
SimulatedAdsNetwork* g_current = nullptr;

std::string micros(const AdValue& v) {
    return std::to_string(v.valueMicros) + " " + v.currencyCode;
}
}  // namespace

SimulatedAdsNetwork::SimulatedAdsNetwork(Engine& engine, AdsNetworkConfig config)
    : engine_(engine), config_(std::move(config)), random_(config_.seed), state_(std::make_shared<State>()) {
    state_->network = this;
    previous_ = g_current;
    g_current = this;
    // Frame step 3: the engine calls its physics steps there, which is where SDK callbacks belong.
    engine_.addPhysicsStep([weak = std::weak_ptr<State>(state_)](float) {
        if (auto s = weak.lock()) s->network->drain();
    });
}

SimulatedAdsNetwork::~SimulatedAdsNetwork() {
    state_->network = nullptr;
    if (g_current == this) g_current = previous_;
}

SimulatedAdsNetwork* SimulatedAdsNetwork::current() {
    return g_current;
}

double SimulatedAdsNetwork::now() const {
    return engine_.time().realtimeSinceStartup;
}

void SimulatedAdsNetwork::schedule(double delaySeconds, std::function<void()> work) {
    queue_.emplace(Key{now() + std::max(0.0, delaySeconds), nextSeq_++}, std::move(work));
}

void SimulatedAdsNetwork::drain() {
    if (!raiseOnMainThread_ && !warnedThread_ && !queue_.empty()) {
        warnedThread_ = true;
        Log::warning(
            "Ads SDK: events are raised on the main thread only when asked to; the simulated SDK delivers "
            "them there anyway.");
    }
    // Work scheduled while draining waits for the next frame, so no event arrives inside a handler of
    // another; the sequence number marks where this pass ends.
    const std::uint64_t end = nextSeq_;
    const double t = now();
    while (!queue_.empty()) {
        auto it = std::find_if(queue_.begin(), queue_.end(),
                               [&](const auto& entry) { return entry.first.seq < end; });
        if (it == queue_.end() || !engine_.time().isDue(t, it->first.due)) break;
        auto work = std::move(it->second);
        queue_.erase(it);
        work();
    }
}

bool SimulatedAdsNetwork::fills(const AdFormatBehaviour& b) {
    if (b.fillRate >= 1.0) return true;
    if (b.fillRate <= 0.0) return false;
    return random_.value() < static_cast<float>(b.fillRate);
}

AdError SimulatedAdsNetwork::failureError(const AdFormatBehaviour& b) const {
    if (b.failure == LoadFailure::Network) return AdError{2, "Network error."};
    return AdError{3, "No fill."};
}

void SimulatedAdsNetwork::record(AdActivity::Kind kind, AdFormat format, std::string adUnitId,
                                 const AdBase* ad, std::string detail) {
    activities_.push_back(AdActivity{kind, format, std::move(adUnitId), ad, std::move(detail)});
    if (observer_) observer_(activities_.back());
}

void SimulatedAdsNetwork::initialize(std::function<void(const InitializationStatus*)> onComplete) {
    ++initializeCalls_;
    const double delay = initialized_ ? 0.0 : config_.initLatencySeconds;
    schedule(delay, [this, onComplete = std::move(onComplete)] {
        if (config_.initFails && !initialized_) {
            record(AdActivity::Kind::InitFailed);
            if (onComplete) onComplete(nullptr);
            return;
        }
        initialized_ = true;
        InitializationStatus status;
        status.adapters["com.google.android.gms.ads.MobileAds"] = {true, "Ready (simulated)."};
        record(AdActivity::Kind::Initialized);
        if (onComplete) onComplete(&status);
    });
}

void SimulatedAdsNetwork::loadFullScreen(
    AdFormat format, const std::string& adUnitId,
    std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)> deliver) {
    const auto f = static_cast<std::size_t>(format);
    ++loadRequests_[f];
    loadRequestTimes_[f].push_back(now());
    record(AdActivity::Kind::LoadRequested, format, adUnitId);
    const AdFormatBehaviour& b = behaviour(format);
    // The outcome is drawn at request time, so the order of draws follows the order of requests.
    const bool filled = fills(b);
    schedule(b.latencySeconds, [this, format, adUnitId, filled, deliver = std::move(deliver)] {
        const AdFormatBehaviour& now = behaviour(format);
        if (!filled) {
            if (now.failure == LoadFailure::Empty) {
                record(AdActivity::Kind::LoadFailed, format, adUnitId, nullptr, "neither ad nor error");
                deliver(nullptr, nullptr);
                return;
            }
            const AdError error = failureError(now);
            record(AdActivity::Kind::LoadFailed, format, adUnitId, nullptr, error.toString());
            deliver(nullptr, &error);
            return;
        }
        std::shared_ptr<FullScreenAd> ad;
        switch (format) {
            case AdFormat::Interstitial: ad = std::make_shared<InterstitialAd>(adUnitId); break;
            case AdFormat::Rewarded: ad = std::make_shared<RewardedAd>(adUnitId); break;
            case AdFormat::RewardedInterstitial:
                ad = std::make_shared<RewardedInterstitialAd>(adUnitId);
                break;
            case AdFormat::AppOpen: ad = std::make_shared<AppOpenAd>(adUnitId); break;
            case AdFormat::Banner: return;
        }
        ad->responseInfo_ = {"sim-" + std::to_string(nextResponse_++), "SimulatedAdapter"};
        record(AdActivity::Kind::Loaded, format, adUnitId, ad.get());
        deliver(ad, nullptr);
    });
}

void SimulatedAdsNetwork::show(FullScreenAd& ad, std::function<void(Reward)> onReward) {
    auto self = std::static_pointer_cast<FullScreenAd>(ad.shared_from_this());
    const AdFormat format = ad.format();
    const AdFormatBehaviour& b = behaviour(format);
    auto fail = [&](AdError error) {
        record(AdActivity::Kind::ShowFailed, format, ad.adUnitId(), &ad, error.toString());
        schedule(0.0, [weak = std::weak_ptr<FullScreenAd>(self), error] {
            if (auto a = weak.lock(); a && !a->destroyed()) a->OnAdFullScreenContentFailed.invoke(error);
        });
    };
    if (!ad.canShowAd()) return fail(AdError{1, "The ad has already been shown or is no longer available."});
    if (onScreen_) return fail(AdError{1, "Another ad is already showing."});
    if (appState_ == AppState::Background) return fail(AdError{1, "The app is not in the foreground."});
    if (b.failToOpen) return fail(AdError{0, "Internal error: full screen content could not be opened."});

    ad.shown_ = true;
    onScreen_ = &ad;
    onScreenHold_ = self;
    const AdValue value{b.paidMicros, b.currencyCode};
    const bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    const bool earns = rewarded && b.watchedToEnd;
    auto close = [this, weak = std::weak_ptr<FullScreenAd>(self), raw = &ad, format, earns,
                  onReward = std::move(onReward)] {
        auto a = weak.lock();
        // Only this ad's own screen time ends here: one destroyed early may have made way for another.
        if (onScreen_ == raw) {
            onScreen_ = nullptr;
            onScreenHold_.reset();
        }
        if (!a || a->destroyed()) return;
        if (earns) {
            Reward reward;
            record(AdActivity::Kind::RewardEarned, format, a->adUnitId(), a.get());
            if (onReward) onReward(reward);
        }
        record(AdActivity::Kind::Closed, format, a->adUnitId(), a.get());
        a->OnAdFullScreenContentClosed.invoke();
    };
    schedule(0.0, [this, weak = std::weak_ptr<FullScreenAd>(self), format, value,
                   onScreen = b.onScreenSeconds, close = std::move(close)]() mutable {
        auto a = weak.lock();
        if (!a || a->destroyed()) return;
        record(AdActivity::Kind::Shown, format, a->adUnitId(), a.get());
        a->OnAdFullScreenContentOpened.invoke();
        a->OnAdImpressionRecorded.invoke();
        record(AdActivity::Kind::Paid, format, a->adUnitId(), a.get(), micros(value));
        a->OnAdPaid.invoke(value);
        // The screen time counts from the moment the ad opened, so a 5 s ad is up for 5 s.
        schedule(onScreen, std::move(close));
    });
}

void SimulatedAdsNetwork::loadBanner(BannerView& view) {
    ++loadRequests_[0];
    loadRequestTimes_[0].push_back(now());
    record(AdActivity::Kind::LoadRequested, AdFormat::Banner, view.adUnitId(), &view);
    const AdFormatBehaviour& b = behaviour(AdFormat::Banner);
    const bool filled = fills(b);
    auto self = std::static_pointer_cast<BannerView>(view.shared_from_this());
    schedule(b.latencySeconds, [this, weak = std::weak_ptr<BannerView>(self), filled] {
        auto v = weak.lock();
        if (!v || v->destroyed()) return;
        if (!filled) {
            // A banner has no "neither" outcome: an empty response reads as no fill.
            const AdError error = behaviour(AdFormat::Banner).failure == LoadFailure::Network
                                      ? AdError{2, "Network error."}
                                      : AdError{3, "No fill."};
            v->loaded_ = false;
            record(AdActivity::Kind::LoadFailed, AdFormat::Banner, v->adUnitId(), v.get(), error.toString());
            v->OnBannerAdLoadFailed.invoke(error);
            return;
        }
        const bool wasVisible = v->visible();
        v->loaded_ = true;
        v->impressionPending_ = true;
        record(AdActivity::Kind::Loaded, AdFormat::Banner, v->adUnitId(), v.get());
        // The view appears once its handlers have had their say (a handler may hide it first).
        v->settling_ = true;
        v->OnBannerAdLoaded.invoke();
        v->settling_ = false;
        if (!v->destroyed()) bannerVisibilityChanged(*v, wasVisible);
    });
}

void SimulatedAdsNetwork::bannerVisibilityChanged(BannerView& view, bool wasVisible) {
    if (view.settling_) return;
    const bool visible = view.visible();
    if (visible == wasVisible) return;
    record(visible ? AdActivity::Kind::BannerVisible : AdActivity::Kind::BannerHidden, AdFormat::Banner,
           view.adUnitId(), &view);
    if (!visible || !view.impressionPending_) return;
    view.impressionPending_ = false;
    const AdFormatBehaviour& b = behaviour(AdFormat::Banner);
    const AdValue value{b.paidMicros, b.currencyCode};
    auto self = std::static_pointer_cast<BannerView>(view.shared_from_this());
    schedule(0.0, [this, weak = std::weak_ptr<BannerView>(self), value] {
        auto v = weak.lock();
        if (!v || v->destroyed()) return;
        v->OnAdImpressionRecorded.invoke();
        record(AdActivity::Kind::Paid, AdFormat::Banner, v->adUnitId(), v.get(), micros(value));
        v->OnAdPaid.invoke(value);
    });
}

void SimulatedAdsNetwork::destroyed(AdBase& ad) {
    if (onScreen_ == &ad) {
        onScreen_ = nullptr;
        onScreenHold_.reset();
    }
}

AdSize SimulatedAdsNetwork::resolveSize(AdSize requested) const {
    if (!requested.adaptive) return requested;
    const int width =
        requested.width == AdSize::kFullWidth ? engine_.device().screenWidthDp : requested.width;
    // Anchored adaptive heights grow with the width, within the SDK's 50 to 90 dp band.
    const int height = std::clamp(width / 8, 50, 90);
    return AdSize{width, height, true};
}

void SimulatedAdsNetwork::sendToBackground() {
    if (appState_ == AppState::Background) return;
    appState_ = AppState::Background;
    record(AdActivity::Kind::AppState, AdFormat::Banner, {}, nullptr, "Background");
    schedule(0.0, [this] { appStateChanged_.invoke(AppState::Background); });
}

void SimulatedAdsNetwork::bringToForeground() {
    if (appState_ == AppState::Foreground) return;
    appState_ = AppState::Foreground;
    record(AdActivity::Kind::AppState, AdFormat::Banner, {}, nullptr, "Foreground");
    schedule(0.0, [this] { appStateChanged_.invoke(AppState::Foreground); });
}

}  // namespace hunt

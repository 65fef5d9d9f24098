/*
 * Simulates an ad network by deciding each load's outcome when it is requested and playing the
 * results back later through a timed queue. Loads go through request(), which applies throttle,
 * frequency cap and fill rate; impressions feed the cap for later requests. A full-screen show
 * runs as a chain of queued steps: open, optional click, close. A visible banner keeps a refresh
 * chain going, tied to its refreshGeneration_ so that work from an earlier showing drops out.
 * Queued steps hold ads weakly and check for destruction, and activities are recorded for the
 * observer and the activity list.
 */
#include "platform/ads/simulated_network.h"

#include <algorithm>

#include "platform/ads/ad_event_thread.h"
#include "platform/consent/simulated_consent.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hunt {

namespace {

// A full-screen ad is clicked a second after it opens (sooner when it stays up less than two); a banner two
// seconds after its impression.
constexpr double kFullScreenClickSeconds = 1.0;
constexpr double kBannerClickSeconds = 2.0;
// The request and impression times kept per format for throttling and caps: far more than any limit a run
// can usefully set within its periods, and a bound on memory in a long run.
constexpr std::size_t kMaxWindow = 10000;

std::string micros(const AdValue& v) {
    return std::to_string(v.valueMicros) + " " + v.currencyCode;
}

// Empty would come out as no fill, but callers deal with it first: loadFullScreen delivers neither
// ad nor error, and bannerLoaded turns it into NoFill.
AdError failureError(LoadFailure failure) {
    if (failure == LoadFailure::Network) return AdError{2, "Network error."};
    return AdError{3, "No fill."};
}

std::string failureReason(LoadFailure failure) {
    switch (failure) {
        case LoadFailure::NoFill: return "no fill";
        case LoadFailure::Network: return "network error";
        case LoadFailure::Empty: return "no ad and no error";
    }
    return "no fill";
}

bool rewards(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

std::size_t index(AdFormat format) {
    return static_cast<std::size_t>(format);
}

// How many of `times` lie within the last `period` seconds before `now`.
int recent(const Time& clock, const std::deque<double>& times, double period, double now) {
    int n = 0;
    for (auto it = times.rbegin(); it != times.rend() && !clock.isDue(now, *it + period); ++it)
        ++n;
    return n;
}

void remember(std::deque<double>& times, double now) {
    times.push_back(now);
    if (times.size() > kMaxWindow) times.pop_front();
}

}  // namespace

// random_ is seeded from config_, not from the parameter, which has been moved from by then; this
// relies on config_ being declared before random_. The event thread is created only here, so
// changing eventsOffMainThread through config() later has no effect.
SimulatedAdsNetwork::SimulatedAdsNetwork(Engine& engine, AdsNetworkConfig config)
    : AttachedService(engine), engine_(engine), config_(std::move(config)), random_(config_.seed) {
    if (config_.eventsOffMainThread) thread_ = std::make_unique<AdEventThread>(config_.seed);
}

SimulatedAdsNetwork::~SimulatedAdsNetwork() {
    // The thread goes first: nothing it still holds may run against a half-destroyed network.
    thread_.reset();
}

std::size_t SimulatedAdsNetwork::pendingDeliveries() const {
    return queue().size() + (thread_ ? thread_->inFlight() : 0);
}

void SimulatedAdsNetwork::deliver() {
    if (!raiseOnMainThread_ && !warnedThread_ && queue().size() > 0) {
        warnedThread_ = true;
        Log::warning(thread_ ? "Ads SDK: events are raised on the SDK's own thread: the game did not ask for "
                               "them on the main thread."
                             : "Ads SDK: events are raised on the main thread only when asked to; the "
                               "simulated SDK delivers them there anyway.");
    }
    if (!thread_) {
        runDue();
        return;
    }
    // The order matters: wait for the thread's earlier batch, run what it handed back, and only
    // then give it the work now due. Whatever this new batch hands back therefore waits for a
    // later delivery.
    thread_->waitUntilRaised();
    for (auto& work : thread_->takeForMainThread())
        work();
    std::vector<CallbackQueue::Work> due;
    queue().takeDue(due);
    thread_->raise(std::move(due), raiseOnMainThread_);
}

// Works on a copy of the base, so the configuration stays untouched. Where two entries in force
// patch the same field, the later one wins. A period from 30 to 60 applies once 30 is reached and
// ends when 60 is reached.
AdFormatBehaviour SimulatedAdsNetwork::behaviourNow(AdFormat format) const {
    AdFormatBehaviour b = config_.formats[index(format)];
    const double t = now();
    for (const AdScheduleEntry& e : config_.schedule) {
        if (!e.concerns(format)) continue;
        if (!e.always && (!engine_.time().isDue(t, e.fromSeconds) || engine_.time().isDue(t, e.toSeconds)))
            continue;
        e.patch.applyTo(b);
    }
    return b;
}

// A certain outcome uses up no random number, so moving a rate from 1 to 0.9 also shifts the draws
// that follow it.
bool SimulatedAdsNetwork::chance(double p) {
    if (p >= 1.0) return true;
    if (p <= 0.0) return false;
    return random_.value() < static_cast<float>(p);
}

void SimulatedAdsNetwork::record(AdActivity::Kind kind, AdFormat format, std::string adUnitId,
                                 const AdBase* ad, std::string detail) {
    activities_.push_back(AdActivity{kind, format, std::move(adUnitId), ad, std::move(detail)});
    // The observer receives a reference into activities_, which a further record() may move; copy
    // the entry to keep it.
    if (observer_) observer_(activities_.back());
}

void SimulatedAdsNetwork::countFailure(AdFormat format, const std::string& reason) {
    ++report_[index(format)].failures[reason];
}

// Besides the report, this feeds the window that request() checks against the frequency cap.
void SimulatedAdsNetwork::impression(AdFormat format) {
    ++report_[index(format)].impressions;
    remember(capWindow_[index(format)], now());
}

void SimulatedAdsNetwork::paid(AdFormat format, const AdBase& ad, const AdValue& value) {
    report_[index(format)].revenueMicros[value.currencyCode] += value.valueMicros;
    record(AdActivity::Kind::Paid, format, ad.adUnitId(), &ad, micros(value));
}

void SimulatedAdsNetwork::impressionAndPaid(AdBase& ad, const AdFormatBehaviour& b, const AdValue& value) {
    // The order is drawn from the random generator only for PaidOrder::Random; the fixed orders
    // leave the sequence of draws alone.
    const bool paidFirst =
        b.paidOrder == PaidOrder::BeforeImpression || (b.paidOrder == PaidOrder::Random && chance(0.5));
    const auto paidEvent = [&] {
        paid(ad.format(), ad, value);
        ad.OnAdPaid.invoke(value);
    };
    if (paidFirst) paidEvent();
    ad.OnAdImpressionRecorded.invoke();
    if (!paidFirst) paidEvent();
}

void SimulatedAdsNetwork::warnIfEarly(AdFormat format) {
    const std::string what = "Ads SDK: " + std::string(adFormatName(format)) + " ad requested before ";
    if (!initialized_) Log::warning(what + "the SDK has started.");
    // Consent is checked only when a simulated consent service is attached; without one, no
    // consent warning is given.
    if (SimulatedConsent::current() && !ConsentInformation::canRequestAds()) {
        Log::warning(what + "consent allows ads (consent status " +
                     std::string(consentStatusName(ConsentInformation::consentStatus())) + ").");
    }
}

// Shared by full-screen loads, banner loads and banner refreshes. The behaviour is sampled once,
// so a schedule change during the latency does not alter a request already made. The checks run in
// order: throttle, frequency cap, fill. A refusal returns before the fill draw and leaves `filled`
// false.
SimulatedAdsNetwork::LoadOutcome SimulatedAdsNetwork::request(AdFormat format, const std::string& adUnitId,
                                                              const AdBase* ad) {
    const std::size_t f = index(format);
    ++report_[f].requests;
    loadRequestTimes_[f].push_back(now());
    record(AdActivity::Kind::LoadRequested, format, adUnitId, ad);
    const AdFormatBehaviour b = behaviourNow(format);
    LoadOutcome outcome;
    outcome.latencySeconds = b.latencySeconds;
    outcome.failure = b.failure;
    outcome.lifetimeSeconds = b.lifetimeSeconds;
    // The SDK turns a throttled request away itself, at once; a capped one goes to the server, which
    // answers that it has nothing to serve.
    if (b.throttle.count > 0 &&
        recent(engine_.time(), throttleWindow_[f], b.throttle.periodSeconds, now()) >= b.throttle.count) {
        outcome.refusal = AdError{1, "Too many requests for ad unit ID: " + adUnitId +
                                         ". You must wait a few seconds before making another ad request."};
        outcome.refusalReason = "throttled";
        outcome.latencySeconds = 0.0;
        return outcome;
    }
    // Refused requests do not get here, so repeated attempts during a throttle do not prolong it.
    // Requests the cap then turns down do count.
    remember(throttleWindow_[f], now());
    if (b.frequencyCap.count > 0 &&
        recent(engine_.time(), capWindow_[f], b.frequencyCap.periodSeconds, now()) >= b.frequencyCap.count) {
        outcome.refusal = AdError{3, "No fill: the frequency cap of " + std::to_string(b.frequencyCap.count) +
                                         " impressions is reached."};
        outcome.refusalReason = "frequency cap";
        return outcome;
    }
    // Drawn at request time, so the order of draws follows the order of requests.
    outcome.filled = chance(b.fillRate);
    return outcome;
}

// Only calls made after a successful start complete without latency; a second call made while the
// first is pending waits the full time too.
void SimulatedAdsNetwork::initialize(std::function<void(const InitializationStatus*)> onComplete) {
    ++initializeCalls_;
    const double delay = initialized_ ? 0.0 : config_.initLatencySeconds;
    queue().schedule(delay, [this, onComplete = std::move(onComplete)] {
        // Read at completion, not at the call, so a change to initFails in between counts. Once
        // started, the SDK no longer fails.
        if (config_.initFails && !initialized_) {
            record(AdActivity::Kind::InitFailed);
            if (onComplete) onComplete(nullptr);
            return;
        }
        initialized_ = true;
        // A local object: the pointer given to onComplete is valid only during that call.
        InitializationStatus status;
        status.adapters["com.google.android.gms.ads.MobileAds"] = {true, "Ready (simulated)."};
        record(AdActivity::Kind::Initialized);
        if (onComplete) onComplete(&status);
    });
}

void SimulatedAdsNetwork::setPauseOnBackground(bool pause) {
    pauseOnBackground_ = pause;
    // Sets the same ad again so that the engine's pause state is recalculated for an ad already on
    // screen.
    setOnScreen(onScreen_, onScreenHold_);
}

// The hold keeps the ad alive while it is on screen, even if the game drops its own reference; the
// queued steps of show() hold it only weakly. The engine is paused only when an ad is up, the game
// asked for it and the configuration allows it, and clearing the ad lifts the pause.
void SimulatedAdsNetwork::setOnScreen(FullScreenAd* ad, std::shared_ptr<FullScreenAd> hold) {
    onScreen_ = ad;
    onScreenHold_ = std::move(hold);
    engine_.setApplicationPaused(onScreen_ && pauseOnBackground_ && config_.pauseBehindAds);
}

// ---------------------------------------------------------------- full-screen formats

void SimulatedAdsNetwork::loadFullScreen(
    AdFormat format, const std::string& adUnitId, std::shared_ptr<FullScreenAd> (*make)(const std::string&),
    std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)> deliver) {
    warnIfEarly(format);
    const LoadOutcome outcome = request(format, adUnitId, nullptr);
    queue().schedule(outcome.latencySeconds, [this, format, adUnitId, outcome, make,
                                              deliver = std::move(deliver)] {
        if (outcome.refusal || !outcome.filled) {
            if (!outcome.refusal && outcome.failure == LoadFailure::Empty) {
                countFailure(format, failureReason(outcome.failure));
                record(AdActivity::Kind::LoadFailed, format, adUnitId, nullptr, "neither ad nor error");
                deliver(nullptr, nullptr);
                return;
            }
            // The error lives only for the duration of the callback, so a receiver must copy it to
            // keep it.
            const AdError error = outcome.refusal ? *outcome.refusal : failureError(outcome.failure);
            countFailure(format, outcome.refusal ? outcome.refusalReason : failureReason(outcome.failure));
            record(AdActivity::Kind::LoadFailed, format, adUnitId, nullptr, error.toString());
            deliver(nullptr, &error);
            return;
        }
        std::shared_ptr<FullScreenAd> ad = make(adUnitId);
        ad->responseInfo_ = {"sim-" + std::to_string(nextResponse_++), "SimulatedAdapter"};
        // The lifetime runs from delivery, not from the request, and on the engine's localTime()
        // rather than the queue's clock. secondsToExpiry() and expired() must use that same clock.
        ad->expiresAt_ = engine_.localTime() + outcome.lifetimeSeconds;
        ++report_[index(format)].fills;
        record(AdActivity::Kind::Loaded, format, adUnitId, ad.get());
        deliver(ad, nullptr);
    });
}

double SimulatedAdsNetwork::secondsToExpiry(const FullScreenAd& ad) const {
    return ad.expiresAt_ - engine_.localTime();
}

bool SimulatedAdsNetwork::expired(const FullScreenAd& ad) const {
    return engine_.time().isDue(engine_.localTime(), ad.expiresAt_);
}

// Counts and records the failure at once but queues the event, so the game's handler does not run
// inside its own call to show.
void SimulatedAdsNetwork::showFailed(FullScreenAd& ad, const std::shared_ptr<FullScreenAd>& self,
                                     AdError error, const std::string& reason) {
    countFailure(ad.format(), reason);
    record(AdActivity::Kind::ShowFailed, ad.format(), ad.adUnitId(), &ad, error.toString());
    queue().schedule(0.0, [weak = std::weak_ptr<FullScreenAd>(self), error] {
        if (auto a = weak.lock(); a && !a->destroyed()) a->OnAdFullScreenContentFailed.invoke(error);
    });
}

// The first check that fails decides the reason reported. Every refusal returns before shown_ is
// set, so an ad turned away because another is showing or the app is in the background can be
// shown later if it has not expired.
void SimulatedAdsNetwork::show(FullScreenAd& ad, std::function<void(Reward)> onReward) {
    auto self = std::static_pointer_cast<FullScreenAd>(ad.shared_from_this());
    const AdFormat format = ad.format();
    const AdFormatBehaviour b = behaviourNow(format);
    if (ad.destroyed() || ad.shown())
        return showFailed(ad, self, AdError{1, "The ad has already been shown or is no longer available."},
                          "already shown");
    if (onScreen_)
        return showFailed(ad, self, AdError{1, "Another ad is already showing."}, "another ad on screen");
    if (appState_ == AppState::Background)
        return showFailed(ad, self, AdError{1, "The app is not in the foreground."}, "app in the background");
    if (expired(ad))
        return showFailed(ad, self, AdError{1, "The ad expired before it was shown."}, "ad expired");
    if (b.failToOpen)
        return showFailed(ad, self, AdError{0, "Internal error: full screen content could not be opened."},
                          "failed to open");

    // The ad is marked and takes the screen before its opened event is delivered, so a second show
    // in between, of this ad or another, is refused.
    ad.shown_ = true;
    setOnScreen(&ad, self);
    const std::weak_ptr<FullScreenAd> weak = self;
    const AdValue value{b.paidMicros, b.currencyCode};
    const bool earns = rewards(format) && b.watchedToEnd;
    const bool rewardAfterClose = earns && (b.rewardOrder == RewardOrder::AfterClose ||
                                            (b.rewardOrder == RewardOrder::Random && chance(0.5)));
    // Drawn now rather than when the ad opens, after any draw for the reward order; swapping the
    // two changes what a given seed produces.
    const bool clicked = chance(b.clickRate);
    const double away = clicked ? b.awaySeconds : 0.0;

    // A user who followed a click comes back to the ad and closes it after the rest of its time.
    auto close = [this, weak, format, earns, rewardAfterClose, onReward = std::move(onReward)] {
        auto a = weak.lock();
        // Only this ad's own screen time ends here: one destroyed early may have made way for another.
        if (a && onScreen_ == a.get()) setOnScreen(nullptr, nullptr);
        // An ad destroyed before its close earns no reward and raises no closed event.
        if (!a || a->destroyed()) return;
        // The reward belongs to the show, not to the ad object: a game that destroys the ad in its close
        // handler still gets a reward that arrives after the close.
        auto grant = [this, format, unit = a->adUnitId(), onReward] {
            record(AdActivity::Kind::RewardEarned, format, unit);
            if (onReward) onReward(Reward{});
        };
        if (earns && !rewardAfterClose) grant();
        record(AdActivity::Kind::Closed, format, a->adUnitId(), a.get());
        a->OnAdFullScreenContentClosed.invoke();
        if (rewardAfterClose) queue().schedule(0.0, grant);
    };
    queue().schedule(0.0, [this, weak, format, value, b, clicked, away, close = std::move(close)]() mutable {
        auto a = weak.lock();
        // Nothing further is scheduled for an ad destroyed before it opened; destroyed() has
        // already freed the screen.
        if (!a || a->destroyed()) return;
        record(AdActivity::Kind::Shown, format, a->adUnitId(), a.get());
        impression(format);
        a->OnAdFullScreenContentOpened.invoke();
        impressionAndPaid(*a, b, value);
        // The screen time counts from the moment the ad opened, so a 5 s ad is up for 5 s.
        if (clicked) {
            // For an ad of 30 seconds with 10 away, the click comes at 1, the user is back at 11
            // and the ad closes at 40. A 1 second ad is clicked at 0.5, while it is still up.
            queue().schedule(
                std::min(kFullScreenClickSeconds, b.onScreenSeconds / 2.0), [this, weak, format, away] {
                    auto ad = weak.lock();
                    if (!ad || ad->destroyed() || onScreen_ != ad.get() || appState_ == AppState::Background)
                        return;
                    ++report_[index(format)].clicks;
                    record(AdActivity::Kind::Clicked, format, ad->adUnitId(), ad.get());
                    ad->OnAdClicked.invoke();
                    leaveApp(away, {});
                });
        }
        queue().schedule(b.onScreenSeconds + away, std::move(close));
    });
}

// onReturn runs before subscribers hear of the foreground, because bringToForeground() only queues
// that notice. It runs even if the app was brought back earlier by another call.
void SimulatedAdsNetwork::leaveApp(double awaySeconds, std::function<void()> onReturn) {
    sendToBackground();
    queue().schedule(awaySeconds, [this, onReturn = std::move(onReturn)] {
        bringToForeground();
        if (onReturn) onReturn();
    });
}

// ---------------------------------------------------------------- banners

void SimulatedAdsNetwork::loadBanner(BannerView& view) {
    warnIfEarly(AdFormat::Banner);
    const LoadOutcome outcome = request(AdFormat::Banner, view.adUnitId(), &view);
    auto self = std::static_pointer_cast<BannerView>(view.shared_from_this());
    queue().schedule(outcome.latencySeconds, [this, weak = std::weak_ptr<BannerView>(self), outcome] {
        // The missing generation marks this as a load the game asked for, not a refresh. If the
        // view is gone, the request stays counted but adds neither a fill nor a failure.
        if (auto v = weak.lock(); v && !v->destroyed()) bannerLoaded(v, outcome, std::nullopt);
    });
}

void SimulatedAdsNetwork::bannerLoaded(const std::shared_ptr<BannerView>& v, const LoadOutcome& outcome,
                                       std::optional<int> refreshOf) {
    const bool refresh = refreshOf.has_value();
    // Hiding and showing a banner raises its generation by two, say from 3 to 5, and the new
    // showing starts its own refresh chain. A refresh requested in generation 3 must then not
    // schedule another, or two chains would run side by side.
    const bool stillShowing = refresh && *refreshOf == v->refreshGeneration_ && v->visible();
    if (outcome.refusal || !outcome.filled) {
        // A banner has no "neither" outcome: an empty response reads as no fill.
        const LoadFailure failure =
            outcome.failure == LoadFailure::Network ? LoadFailure::Network : LoadFailure::NoFill;
        const AdError error = outcome.refusal ? *outcome.refusal : failureError(failure);
        countFailure(AdFormat::Banner, outcome.refusal ? outcome.refusalReason : failureReason(failure));
        // A failed refresh keeps the creative already on screen.
        if (!refresh) v->loaded_ = false;
        record(AdActivity::Kind::LoadFailed, AdFormat::Banner, v->adUnitId(), v.get(), error.toString());
        v->OnBannerAdLoadFailed.invoke(error);
        if (stillShowing && !v->destroyed()) scheduleRefresh(*v);
        return;
    }
    // Taken before loaded_ changes, since a first load is what can make the view visible.
    const bool wasVisible = v->visible();
    v->loaded_ = true;
    v->impressionPending_ = true;
    ++report_[index(AdFormat::Banner)].fills;
    record(AdActivity::Kind::Loaded, AdFormat::Banner, v->adUnitId(), v.get());
    // The view appears once its handlers have had their say (a handler may hide it first).
    v->settling_ = true;
    v->OnBannerAdLoaded.invoke();
    v->settling_ = false;
    if (v->destroyed()) return;
    // Calls to show() or hide() inside the handler were ignored while settling_ was set, so only
    // the net change is applied here. If the handler hides a first load, nothing has changed and
    // the impression stays pending until the banner is shown.
    if (v->visible() != wasVisible) {
        bannerVisibilityChanged(*v, wasVisible);
        return;
    }
    // A refresh on screen: the new creative is a new impression, and the next refresh is due in turn.
    if (stillShowing && v->visible()) {
        bannerImpression(*v);
        scheduleRefresh(*v);
    }
}

// Reached from show(), hide(), destroy() and a completed load; the caller passes the visibility
// from before its change, and equal states do nothing.
void SimulatedAdsNetwork::bannerVisibilityChanged(BannerView& view, bool wasVisible) {
    if (view.settling_) return;
    const bool visible = view.visible();
    if (visible == wasVisible) return;
    record(visible ? AdActivity::Kind::BannerVisible : AdActivity::Kind::BannerHidden, AdFormat::Banner,
           view.adUnitId(), &view);
    // Refreshes and clicks pending belong to the earlier showing.
    ++view.refreshGeneration_;
    if (!visible || view.destroyed()) return;
    // Showing the same creative again makes no second impression, as bannerImpression() clears the
    // flag.
    if (view.impressionPending_) bannerImpression(view);
    scheduleRefresh(view);
}

void SimulatedAdsNetwork::bannerImpression(BannerView& view) {
    view.impressionPending_ = false;
    const AdFormatBehaviour b = behaviourNow(AdFormat::Banner);
    const AdValue value{b.paidMicros, b.currencyCode};
    auto self = std::static_pointer_cast<BannerView>(view.shared_from_this());
    const std::weak_ptr<BannerView> weak = self;
    queue().schedule(0.0, [this, weak, value, b] {
        auto v = weak.lock();
        if (!v || v->destroyed()) return;
        impression(AdFormat::Banner);
        impressionAndPaid(*v, b, value);
    });
    // The click is drawn now, while the impression itself is raised from the queue.
    if (!chance(b.clickRate)) return;
    scheduleBannerClick(view, kBannerClickSeconds);
}

void SimulatedAdsNetwork::clickBanner(BannerView& view) {
    scheduleBannerClick(view, 0.0);
}

// The generation ties the click to the present showing: if the banner is hidden before the delay
// is over, the click is dropped even if it is shown again. A refresh does not change the
// generation, so a pending click survives it.
void SimulatedAdsNetwork::scheduleBannerClick(BannerView& view, double delaySeconds) {
    auto self = std::static_pointer_cast<BannerView>(view.shared_from_this());
    const std::weak_ptr<BannerView> weak = self;
    queue().schedule(delaySeconds, [this, weak, generation = view.refreshGeneration_,
                                    away = behaviourNow(AdFormat::Banner).awaySeconds] {
        auto v = weak.lock();
        if (!v || v->destroyed() || v->refreshGeneration_ != generation || !v->visible() ||
            appState_ == AppState::Background)
            return;
        ++report_[index(AdFormat::Banner)].clicks;
        record(AdActivity::Kind::Clicked, AdFormat::Banner, v->adUnitId(), v.get());
        v->OnAdClicked.invoke();
        // The click opens the advertiser's page over the app; the banner's overlay closes when the user
        // comes back.
        v->OnAdFullScreenContentOpened.invoke();
        leaveApp(away, [weak] {
            if (auto back = weak.lock(); back && !back->destroyed())
                back->OnAdFullScreenContentClosed.invoke();
        });
    });
}

// Sets one timer; bannerLoaded() sets the next when the refresh completes. With an interval of 30
// seconds and a latency of 1, requests are thus about 31 seconds apart. The interval is read
// afresh each time, and zero or less ends the chain.
void SimulatedAdsNetwork::scheduleRefresh(BannerView& view) {
    const double interval = behaviourNow(AdFormat::Banner).refreshSeconds;
    if (interval <= 0.0) return;
    auto self = std::static_pointer_cast<BannerView>(view.shared_from_this());
    queue().schedule(interval,
                     [this, weak = std::weak_ptr<BannerView>(self), generation = view.refreshGeneration_] {
                         auto v = weak.lock();
                         if (!v || v->destroyed() || v->refreshGeneration_ != generation || !v->visible())
                             return;
                         // The SDK holds its refreshes while the app is away, and resumes them on its return.
                         if (appState_ == AppState::Background) {
                             scheduleRefresh(*v);
                             return;
                         }
                         const LoadOutcome outcome = request(AdFormat::Banner, v->adUnitId(), v.get());
                         queue().schedule(outcome.latencySeconds,
                                          [this, weak = std::weak_ptr<BannerView>(v), outcome, generation] {
                                              if (auto again = weak.lock(); again && !again->destroyed())
                                                  bannerLoaded(again, outcome, generation);
                                          });
                     });
}

void SimulatedAdsNetwork::destroyed(AdBase& ad) {
    // Frees the screen at once, so another ad can be shown without waiting for this one's
    // scheduled close.
    if (onScreen_ == &ad) setOnScreen(nullptr, nullptr);
}

AdSize SimulatedAdsNetwork::resolveSize(AdSize requested) const {
    if (!requested.adaptive) return requested;
    const int width =
        requested.width == AdSize::kFullWidth ? engine_.device().screenWidthDp : requested.width;
    // Anchored adaptive heights grow with the width, within the SDK's 50 to 90 dp band.
    const int height = std::clamp(width / 8, 50, 90);
    return AdSize{width, height, true};
}

// The state changes at once, so a show() made right after is refused, while subscribers hear of it
// from the queue. A repeated call does nothing. The Banner format in the record only fills the
// parameter.
void SimulatedAdsNetwork::sendToBackground() {
    if (appState_ == AppState::Background) return;
    appState_ = AppState::Background;
    // The device suspends the game while it is away, whoever sent it there (the home button, a click).
    engine_.enteredBackground();
    record(AdActivity::Kind::AppState, AdFormat::Banner, {}, nullptr, "Background");
    queue().schedule(0.0, [this] { appStateChanged_.invoke(AppState::Background); });
}

// Mirrors sendToBackground(): it acts only on a real change, and the engine is told before
// subscribers are.
void SimulatedAdsNetwork::bringToForeground() {
    if (appState_ == AppState::Foreground) return;
    appState_ = AppState::Foreground;
    engine_.enteredForeground();
    record(AdActivity::Kind::AppState, AdFormat::Banner, {}, nullptr, "Foreground");
    queue().schedule(0.0, [this] { appStateChanged_.invoke(AppState::Foreground); });
}

}  // namespace hunt

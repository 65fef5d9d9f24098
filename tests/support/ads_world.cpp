/*
 * Builds a small world for ad tests, with simulated ads, consent and analytics services attached
 * to one engine. The constructor attaches the services, then build() creates and wires the objects
 * in scene 0 and keeps references to them. The header's accessors dereference those references, so
 * build() must come before them. Tests then step frames, directly or through runUntil(), and read
 * the outcome from the network's recorded activities.
 */
#include "support/ads_world.h"

#include <algorithm>

namespace hunt::test {

AdsWorld::AdsWorld(AdsSetup setup)
    : world_(std::make_unique<World>(setup.engine)), buildAnalytics_(setup.buildAnalytics) {
    network_ = std::make_unique<SimulatedAdsNetwork>(world_->engine(), setup.network);
    consent_ = std::make_unique<SimulatedConsent>(world_->engine(), setup.consent);
    analytics_ = std::make_unique<SimulatedAnalytics>(world_->engine(), setup.analytics);
}

// Members are destroyed in reverse order of declaration, so without the explicit reset world_,
// declared first, would outlive the three services.
AdsWorld::~AdsWorld() {
    // The engine goes first: its teardown runs destruction hooks that still talk to the SDKs.
    world_.reset();
}

void AdsWorld::build(std::function<void(AdmobManager&, AdsController&)> configure) {
    world_->loadScene(0, [this, configure](Engine& engine) {
        if (buildAnalytics_) {
            GameObject& analytics = engine.createObject("Analytics");
            analytics.addComponent<FireBaseInitializer>();
            analytics.addComponent<FirebaseAnalyticsHandler>();
        }
        GameObject& ads = engine.createObject("Ads");
        ConsentGatherer& gatherer = ads.addComponent<ConsentGatherer>();
        AdmobManager& manager = ads.addComponent<AdmobManager>();
        AdsController& facade = ads.addComponent<AdsController>();
        manager._consentController = Ref<ConsentGatherer>(gatherer);
        manager._BannerAdUnit = {{"banner-top", "", AdPosition::Top, BannerAdSize::Banner, {}},
                                 {"banner-top-left", "", AdPosition::TopLeft, BannerAdSize::Banner, {}},
                                 {"mrect", "", AdPosition::BottomLeft, BannerAdSize::MediumRectangle, {}}};
        manager._InterstitialAdUnit = {{"interstitial", ""}};
        manager._RewardedAdUnit = {{"rewarded", ""}};
        manager._RewardedInterstitalAdUnit = {{"rewarded-interstitial", ""}};
        manager._AppOpenAdUnit = {"app-open", ""};
        facade._admobManager = Ref<AdmobManager>(manager);

        GameObject& notAvailable = engine.createObject("AdNotAvailable", &ads.transform());
        notAvailable.addComponent<Panel>();
        notAvailable.setActive(false);
        GameObject& canvas = engine.createObject("AdsCanvas", &ads.transform());
        GameObject& timer = engine.createObject("TimerPanel", &canvas.transform());
        timer.addComponent<Panel>();
        GameObject& background = engine.createObject("BackGround", &canvas.transform());
        background.addComponent<Panel>();
        Text& text = engine.createObject("Countdown", &timer.transform()).addComponent<Text>();
        facade.adNotAvailableImage = Ref<GameObject>(notAvailable);
        facade._LoadingAdStuff = {Ref<GameObject>(canvas), Ref<GameObject>(timer),
                                  Ref<GameObject>(background), 5, Ref<Text>(text)};

        manager_ = Ref<AdmobManager>(manager);
        facade_ = Ref<AdsController>(facade);
        notAvailable_ = Ref<GameObject>(notAvailable);
        canvas_ = Ref<GameObject>(canvas);
        timer_ = Ref<GameObject>(timer);
        countdown_ = Ref<Text>(text);
        // Runs last, so a test can replace any default set above, and the stored references are
        // already filled if it calls the accessors.
        if (configure) configure(manager, facade);
    });
    world_->frames(1);
}

// The condition is asked before each frame, so one that already holds costs no frame. Time is the
// engine's own clock, which the frames must advance for the limit to be reached.
bool AdsWorld::runUntil(const std::function<bool()>& done, double limitSeconds) {
    const double end = now() + limitSeconds;
    while (now() < end) {
        if (done()) return true;
        world_->frames(1);
    }
    // Asked once more because the last frame may have both met the condition and passed the limit.
    // With a limit of 0 this is the only check.
    return done();
}

int AdsWorld::count(AdActivity::Kind kind, AdFormat format) const {
    const auto& a = network_->activities();
    return static_cast<int>(std::count_if(
        a.begin(), a.end(), [&](const AdActivity& x) { return x.kind == kind && x.format == format; }));
}

// Spaces count when matching a log line: "x" becomes "<color=yellow>#ADs# </color> x<color=yellow>
// #ADs#</color>".
std::string AdsWorld::status(const std::string& message) {
    return "<color=yellow>#ADs# </color> " + message + "<color=yellow> #ADs#</color>";
}

}  // namespace hunt::test

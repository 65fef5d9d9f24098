#include "content/ads_services.h"

#include "ads/ad_event_controller.h"
#include "ads/admob_manager.h"
#include "ads/ads_controller.h"
#include "ads/att_permission_request.h"
#include "analytics/fire_base_initializer.h"
#include "analytics/firebase_analytics_handler.h"
#include "content/notices.h"
#include "platform/consent_sdk.h"

namespace hunt::content {

namespace {

void buildAnalytics(Builder& b) {
    GameObject& analytics = b.object("Analytics");
    analytics.addComponent<FireBaseInitializer>();
    analytics.addComponent<FirebaseAnalyticsHandler>();
}

void buildAds(Builder& b, const AdsContentSettings& settings) {
    GameObject& root = b.object("AdsManager");
    root.addComponent<CanvasOrder>().sortingOrder = 90;  // the ad panels come up over the scene's UI
    Transform* r = &root.transform();
    // The tracking-permission request sits with the ads, as an iOS build asks before the SDK starts.
    root.addComponent<AttPermissionRequest>();
    ConsentGatherer& gatherer = root.addComponent<ConsentGatherer>();
    AdmobManager& manager = root.addComponent<AdmobManager>();
    AdsController& facade = root.addComponent<AdsController>();

    manager._consentController = Ref<ConsentGatherer>(gatherer);
    manager.StopShowingAdsOnLowEndDevices = settings.stopShowingAdsOnLowEndDevices;
    manager.minRamSize_GB = settings.minRamSizeGB;
    // The game has no publisher units of its own yet, so the records carry the public test units too:
    // switching test mode off can never serve live ads by accident.
    manager._BannerAdUnit = {
        {AdmobManager::kTestBannerId, AdmobManager::kTestBannerId, AdPosition::Top, BannerAdSize::Banner, {}},
        {AdmobManager::kTestBannerId,
         AdmobManager::kTestBannerId,
         AdPosition::TopLeft,
         BannerAdSize::Banner,
         {}},
        {AdmobManager::kTestBannerId,
         AdmobManager::kTestBannerId,
         AdPosition::BottomLeft,
         BannerAdSize::MediumRectangle,
         {}},
    };
    manager._InterstitialAdUnit = {{AdmobManager::kTestInterstitialId, AdmobManager::kTestInterstitialId}};
    manager._RewardedAdUnit = {{AdmobManager::kTestRewardedId, AdmobManager::kTestRewardedId}};
    manager._RewardedInterstitalAdUnit = {
        {AdmobManager::kTestRewardedInterstitialId, AdmobManager::kTestRewardedInterstitialId}};
    manager._AppOpenAdUnit = {AdmobManager::kTestAppOpenId, AdmobManager::kTestAppOpenId};

    facade.TestMode = settings.testMode;
    facade._admobManager = Ref<AdmobManager>(manager);

    // The facade shows this panel for a second when a reward finds no ad; its ad hooks turn that into the
    // game's notice, which says so in words and stays long enough to be read.
    GameObject& notAvailable = b.panel("AdNotAvailablePanel", r, false);
    notAvailable.addComponent<AdEventController>().whenEnabled.addListener(
        [] { showNotice("No ad available", "No ad is available right now. Try again later."); });
    facade.adNotAvailableImage = Ref<GameObject>(notAvailable);

    GameObject& canvas = b.object("AdLoadingCanvas", r);
    GameObject& background = b.panel("AdLoadingBackGround", &canvas.transform(), true);
    b.backdrop(background, Color{0.f, 0.f, 0.f, 0.85f});
    GameObject& timer = b.panel("AdTimerPanel", &canvas.transform(), true);
    b.text("AdTimerTitle", &timer.transform(), "Ad starting in");
    Text& countdown = b.text("AdCountdown", &timer.transform(), "5", 96);
    facade._LoadingAdStuff = {Ref<GameObject>(canvas), Ref<GameObject>(timer), Ref<GameObject>(background), 5,
                              Ref<Text>(countdown)};
}

}  // namespace

void buildAdsServices(Builder& b, const AdsContentSettings& settings) {
    // Both sets survive scene loads; a second launch-scene load must not build a rival pair.
    if (!FireBaseInitializer::Instance) buildAnalytics(b);
    if (!AdsController::Instance) buildAds(b, settings);
}

}  // namespace hunt::content

/*
 * Passes two operations that scene content can bind on to banner slot 2; without an AdsController
 * instance they only write their log line.
 */
#include "ads/ad_event_controller.h"

#include "ads/ads_controller.h"

namespace hunt {

void AdEventController::Show_MrectBanner_BottomLeft() {
    if (AdsController* ads = AdsController::Instance.get()) ads->ShowBanner_Admob(2);
    Log::info("Show_MrectBanner_BottomLeft");
}

void AdEventController::Hide_MrectBanner_BottomLeft() {
    if (AdsController* ads = AdsController::Instance.get()) ads->HideBanner_Admob(2);
    Log::info("Hide_MrectBanner_BottomLeft");
}

}  // namespace hunt

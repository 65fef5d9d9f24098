#pragma once
// The advertising and analytics objects of the game, built by the launch scene: "Analytics" with the
// analytics initialiser and facade, and "AdsManager" with the consent gatherer, the ad manager, the ads
// facade and its panels (the countdown canvas and the ad-not-available panel). Both survive scene loads;
// a later load of the launch scene finds them alive and builds no second set.

#include "content/builder.h"
#include "content/content_settings.h"

namespace hunt::content {

void buildAdsServices(Builder& b, const AdsContentSettings& settings);

}  // namespace hunt::content

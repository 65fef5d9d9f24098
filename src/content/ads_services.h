#pragma once
// The advertising and analytics objects of the game, built by the launch scene: "Analytics" with the
// analytics initialiser and facade, and "AdsManager" with the consent gatherer, the ad manager, the ads
// facade and its panels (the countdown canvas and the ad-not-available panel). Both survive scene loads;
// a later load of the launch scene finds them alive and builds no second set.

#include "content/builder.h"

namespace hunt::content {

// Settings the run may change before the launch scene is built (the hunt command's options).
struct AdsContentSettings {
    bool testMode = true;
    // Devices under this much memory get no ads at all: an ad's memory on such a phone costs more play
    // than it earns.
    bool stopShowingAdsOnLowEndDevices = true;
    int minRamSizeGB = 1;
};
AdsContentSettings& adsContentSettings();

void buildAdsServices(Builder& b);

}  // namespace hunt::content

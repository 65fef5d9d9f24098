#pragma once
// What a run may set of the content before its scenes are built (the hunt command's options, or a
// recording's header). The scenes are registered with it and every build of them takes it from there, so
// two engines in one process (a test and the next, a replay beside its recording) each build with their own.

#include "menus/outside_pages.h"

namespace hunt::content {

// The ad components' settings.
struct AdsContentSettings {
    bool testMode = true;
    // Devices under this much memory get no ads at all: an ad's memory on such a phone costs more play
    // than it earns.
    bool stopShowingAdsOnLowEndDevices = true;
    int minRamSizeGB = 1;
};

struct ContentSettings {
    OutsidePages pages;  // the splash screen's and the main menu's links
    AdsContentSettings ads;
};

}  // namespace hunt::content

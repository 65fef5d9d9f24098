#pragma once
// What the ads put on screen, read from the ads SDK's objects for a front end to draw and to hit-test: the
// banner views the ad manager holds (with the view itself, so that a tap on a banner reaches it) and the
// full-screen ad the network shows, timed from the frame it came up. The desktop window and the page read
// it the same way.

#include "platform/ads_sdk.h"
#include "platform/engine.h"
#include "window/ads_view.h"

namespace hunt::app {

class AdsWatcher {
  public:
    window::AdsOnScreen read(Engine& engine, SimulatedAdsNetwork& network);

  private:
    const FullScreenAd* shown_ = nullptr;
    double shownAt_ = 0.0;
};

}  // namespace hunt::app

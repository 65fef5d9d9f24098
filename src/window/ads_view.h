#pragma once
// What the simulated ads put on screen, as a phone shows them: banner slots as labelled rectangles of their
// size at their anchor, and a full-screen ad as a card over everything with its kind and a countdown to its
// close. The play front end fills it every frame from the ads SDK's own objects; the window only draws it
// and keeps the player's input off the game while a full-screen ad covers it.

#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/engine/ui_layout.h"

namespace hunt::window {

struct BannerOnScreen {
    AdPosition position = AdPosition::Top;
    int widthDp = 320;  // density-independent pixels
    int heightDp = 50;
    std::string label;                 // what the creative says, e.g. "Test ad: banner 320x50"
    const BannerView* view = nullptr;  // which banner it is, for the click that lands on it
    int slot = -1;                     // its banner slot (0 top, 1 top-left, 2 medium rectangle)
};

struct FullScreenAdOnScreen {
    AdFormat format = AdFormat::Interstitial;
    double secondsLeft = 0.0;  // until the ad closes
    bool rewarded = false;     // the user earns a reward by watching it to the end
    bool testAd = true;
};

struct AdsOnScreen {
    std::vector<BannerOnScreen> banners;
    std::optional<FullScreenAdOnScreen> fullScreen;
    // The phone's long side in density-independent pixels: the screen canvas's long side spans it, as the
    // phone's screen does, whatever the window's shape.
    int screenLongSideDp = 800;
};

// Where a banner sits on a screen canvas of `canvas` units. It keeps its size in dp, as on a phone, where an
// ad's format is fixed (a 300 x 250 rectangle is not shrunk to fit): the screens that show one leave its
// corner free for it.
UiRect bannerRect(const BannerOnScreen& banner, Vec2 canvas, int screenLongSideDp);

}  // namespace hunt::window

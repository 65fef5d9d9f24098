/*
 * Builds a fresh snapshot of the visible ads on each call, banners first, then the full-screen ad.
 * Only the full-screen ad needs memory between calls: its pointer and the time it was first seen,
 * from which the remaining seconds are worked out.
 */
#include "app/play/ads_watcher.h"

#include <algorithm>
#include <string>

#include "ads/ads_controller.h"
#include "platform/ads/simulated_network.h"

namespace hunt::app {

window::AdsOnScreen AdsWatcher::read(Engine& engine, SimulatedAdsNetwork& network) {
    window::AdsOnScreen out;
    out.screenLongSideDp = std::max(engine.device().screenWidthDp, engine.device().screenHeightDp);
    const AdsController* facade = AdsController::Instance.get();
    const AdmobManager* manager = facade ? facade->_admobManager.get() : nullptr;
    const bool test = !facade || facade->TestMode;
    if (manager) {
        // Hidden banners are skipped but still counted, so a banner keeps its slot number whatever
        // the others do.
        for (std::size_t slot = 0; slot < manager->_bannerViews.size(); ++slot) {
            const auto& view = manager->_bannerViews[slot];
            if (!view || !view->visible()) continue;
            const AdSize size = network.resolveSize(view->size());
            out.banners.push_back({view->position(), size.width, size.height,
                                   std::string(test ? "Test ad: " : "Ad: ") + size.toString(), view.get(),
                                   static_cast<int>(slot)});
        }
    }
    const FullScreenAd* ad = network.adOnScreen();
    const double now = engine.time().realtimeSinceStartup;
    // A changed pointer restarts the clock, and so does null, so an ad shown again after a gap
    // gets its full time.
    if (ad != shown_) {
        shown_ = ad;
        shownAt_ = now;
    }
    if (ad) {
        const AdFormat format = ad->format();
        // With 5 seconds on screen, first seen at 10.0, a call at 12.0 leaves 3.0; nothing here
        // stops it going below 0.
        const double left = network.behaviour(format).onScreenSeconds - (now - shownAt_);
        out.fullScreen = window::FullScreenAdOnScreen{
            format, left, format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial, test};
    }
    return out;
}

}  // namespace hunt::app

#pragma once
// A world with the three SDK stand-ins attached and the advertising and analytics objects built the way
// the launch scene builds them: "Analytics" (FireBaseInitializer, FirebaseAnalyticsHandler) and "Ads"
// (ConsentGatherer, AdmobManager, AdsController) with the countdown and ad-not-available panels under it.
// Default records: banner slots 0 top, 1 top-left, 2 medium rectangle bottom-left; one slot per
// full-screen format. `configure` runs before any hook, as the scene content's field values would.

#include <functional>
#include <memory>

#include "ads/admob_manager.h"
#include "ads/ads_controller.h"
#include "analytics/fire_base_initializer.h"
#include "analytics/firebase_analytics_handler.h"
#include "platform/ads/simulated_network.h"
#include "platform/analytics/simulated_analytics.h"
#include "platform/consent/simulated_consent.h"
#include "support/world.h"

namespace hunt::test {

struct AdsSetup {
    EngineConfig engine{};
    AdsNetworkConfig network{};
    ConsentConfig consent{};
    AnalyticsConfig analytics{};
    bool buildAnalytics = true;
};

class AdsWorld {
  public:
    explicit AdsWorld(AdsSetup setup = {});
    ~AdsWorld();

    World& world() { return *world_; }
    Engine& engine() { return world_->engine(); }
    CaptureLogSink& log() { return world_->log(); }
    SimulatedAdsNetwork& network() { return *network_; }
    SimulatedConsent& consent() { return *consent_; }
    SimulatedAnalytics& analytics() { return *analytics_; }

    // Builds the objects in scene 0 and runs the frame that creates and starts them.
    void build(std::function<void(AdmobManager&, AdsController&)> configure = {});
    AdmobManager& manager() { return *manager_.get(); }
    AdsController& facade() { return *facade_.get(); }
    GameObject& notAvailablePanel() { return *notAvailable_.get(); }
    GameObject& countdownCanvas() { return *canvas_.get(); }
    GameObject& timerPanel() { return *timer_.get(); }
    Text& countdownText() { return *countdown_.get(); }

    void frames(int n) { world_->frames(n); }
    void seconds(double s) { world_->seconds(s); }
    double now() { return engine().time().realtimeSinceStartup; }
    // Steps until `done` holds, at most `limitSeconds` of real time; true if it held.
    bool runUntil(const std::function<bool()>& done, double limitSeconds = 30.0);
    int count(AdActivity::Kind kind, AdFormat format) const;
    // Every status line is wrapped in the manager's colour tags.
    static std::string status(const std::string& message);

  private:
    std::unique_ptr<World> world_;
    std::unique_ptr<SimulatedAdsNetwork> network_;
    std::unique_ptr<SimulatedConsent> consent_;
    std::unique_ptr<SimulatedAnalytics> analytics_;
    bool buildAnalytics_;
    Ref<AdmobManager> manager_;
    Ref<AdsController> facade_;
    Ref<GameObject> notAvailable_;
    Ref<GameObject> canvas_;
    Ref<GameObject> timer_;
    Ref<Text> countdown_;
};

}  // namespace hunt::test

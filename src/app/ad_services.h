#pragma once
// The hunt command's side of advertising and analytics: the settings that shape the simulated ad network
// (app/ad_options.h), its schedule, the consent outcome, the analytics dependency check and the device
// (their options are game options, app/game_options.h);
// the stand-in services built from them beside the engine; and the script commands that send the game to
// the background and back, ask the ads facade for an ad, or list the ads and their report.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/simulated_network.h"
#include "platform/analytics/simulated_analytics.h"
#include "platform/consent/simulated_consent.h"

namespace hunt {
class Engine;
struct EngineConfig;
}  // namespace hunt

namespace hunt::app {

class ScriptRunner;

struct AdsOptions {
    std::vector<std::string> adSettings;  // "FORMAT[@FROM-TO]:key=value,..." in the order given
    std::string adSchedule;               // a file of such settings, one a line, applied after them
    std::string adScheduleText;           // or the schedule's text itself, as a recording carries it
    std::vector<std::string> consent;     // the outcome and "reset", in the order given; none: not-required
    std::string analyticsDependencies = "available";
    std::string analyticsOut;
    bool initFails = false;
    bool testMode = true;
    int deviceRamMB = 4096;
    bool adEventsThread = false;  // the ads SDK raises its events from its own thread
    bool pauseBehindAds = false;  // the game stands still behind full-screen ads, as on an iPhone
};

// The stand-in SDKs of one run, attached for as long as this object lives.
class AdServices {
  public:
    // Builds the services; returns an error message instead when an option does not parse, the schedule
    // cannot be read, the consent decision cannot be forgotten or the analytics file cannot be opened.
    static std::unique_ptr<AdServices> create(Engine& engine, std::uint32_t seed, const AdsOptions& options,
                                              std::string& error);
    SimulatedAdsNetwork& network() { return network_; }
    SimulatedConsent& consent() { return consent_; }
    SimulatedAnalytics& analytics() { return analytics_; }
    // The text of the ad schedule this run follows (empty without one).
    const std::string& scheduleText() const { return scheduleText_; }

    AdServices(Engine& engine, AdsNetworkConfig network, ConsentConfig consent, AnalyticsConfig analytics)
        : network_(engine, std::move(network)),
          consent_(engine, std::move(consent)),
          analytics_(engine, std::move(analytics)) {}

  private:
    SimulatedAdsNetwork network_;
    SimulatedConsent consent_;
    SimulatedAnalytics analytics_;
    std::string scheduleText_;
};

// Applies what the options say about the device; call before the engine starts.
void applyDeviceOptions(EngineConfig& config, const AdsOptions& options);

// The game goes to the background, as a phone's home button sends it (the store is saved, the game is
// suspended, the ads SDK hears of it), and comes back: the script commands and the window's focus do the
// same.
void sendToBackground(Engine& engine, AdServices& services);
void bringToForeground(AdServices& services);
// What keeps a player's press off the game's UI now: a full-screen ad over it, or the game in the
// background; nothing when the UI can be pressed.
std::optional<std::string> uiCover(const Engine& engine, const SimulatedAdsNetwork& network);

// Script commands: background, foreground, clock SECONDS, ads, ads report, reward, interstitial,
// banner-show SLOT, banner-hide SLOT.
void addAdsCommands(ScriptRunner& runner, Engine& engine, AdServices& services);

}  // namespace hunt::app

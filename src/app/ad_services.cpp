/*
 * Builds the simulated ad, consent and analytics services from the run's options, and gives
 * scripts the commands that drive and inspect them. AdServices::create translates the options into
 * one configuration per service and stops at the first bad value, returning null with the reason
 * in error. addAdsCommands then registers handlers that act on those services, the engine and the
 * live AdsController. The handlers hold references to runner, engine and services, so all three
 * must outlive every command run.
 */
#include "app/ad_services.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ads/ads_controller.h"
#include "app/ad_options.h"
#include "app/ad_report.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "level/progress.h"
#include "platform/engine.h"

namespace hunt::app {

namespace {

// One setting of --ad: the run's base behaviour, or a period of the schedule.
std::optional<std::string> applyAdSetting(AdsNetworkConfig& config, const std::string& setting) {
    // Settings take effect in the order given, so a broad one should come first: "all:fill=0"
    // followed by "rewarded:fill=1" leaves only rewarded ads with a fill. A setting with a period
    // is not merged into the base behaviour; it joins the schedule whole.
    AdScheduleEntry entry;
    if (auto error = parseAdSetting(setting, entry))
        return "--ad " + options::quoted(setting) + ": " + *error;
    if (!entry.always) {
        config.schedule.push_back(std::move(entry));
        return std::nullopt;
    }
    // The position in config.formats doubles as the AdFormat value, so the array has to stay in
    // the order of the enum.
    for (std::size_t f = 0; f < config.formats.size(); ++f) {
        if (entry.concerns(static_cast<AdFormat>(f))) entry.patch.applyTo(config.formats[f]);
    }
    return std::nullopt;
}

std::optional<std::string> readAdSchedule(const std::string& path, std::string& out) {
    std::error_code ec;
    // The error_code overload reports a failure as false instead of throwing, so a missing path
    // and a directory both end in this message.
    if (!std::filesystem::is_regular_file(path, ec))
        return "--ad-schedule " + options::quoted(path) + ": not a readable file";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // An empty file passes as an empty schedule: inserting no characters sets the fail bit on
    // text, not on in, and in is what is tested here.
    if (!in && !in.eof()) return "--ad-schedule " + options::quoted(path) + ": cannot be read";
    out = text.str();
    return std::nullopt;
}

// Each outcome writes only the fields it needs and resets none, so several values in one run add
// up: "required" followed by "update-error" keeps the required status and also makes the update
// fail.
std::optional<std::string> applyConsent(ConsentConfig& c, const std::string& outcome) {
    if (outcome == "not-required") {
        c.statusAfterUpdate = ConsentStatus::NotRequired;
    } else if (outcome == "obtained") {
        c.storedStatus = ConsentStatus::Obtained;  // decided in an earlier run
    } else if (outcome == "required") {
        c.statusAfterUpdate = ConsentStatus::Required;
        c.statusAfterForm = ConsentStatus::Obtained;
    } else if (outcome == "declined") {
        c.statusAfterUpdate = ConsentStatus::Required;
        // The form is answered, but the status stays Required; that is the whole difference from
        // "required".
        c.statusAfterForm = ConsentStatus::Required;
    } else if (outcome == "form-error") {
        c.statusAfterUpdate = ConsentStatus::Required;
        c.formFails = true;
    } else if (outcome == "update-error") {
        c.updateFails = true;
    } else {
        return "--consent '" + outcome +
               "': expected not-required, obtained, required, declined, form-error or "
               "update-error";
    }
    return std::nullopt;
}

// The names are the words the user types, matched exactly. The message below repeats them by hand,
// so a new row needs a word there as well.
std::optional<std::string> applyDependencies(AnalyticsConfig& a, const std::string& status) {
    static const std::map<std::string, DependencyStatus, std::less<>> names = {
        {"available", DependencyStatus::Available},
        {"disabled", DependencyStatus::UnavailableDisabled},
        {"invalid", DependencyStatus::UnavailableInvalid},
        {"missing", DependencyStatus::UnavailableMissing},
        {"permission", DependencyStatus::UnavailablePermission},
        {"update-required", DependencyStatus::UnavailableUpdaterequired},
        {"updating", DependencyStatus::UnavailableUpdating},
        {"other", DependencyStatus::UnavailableOther},
    };
    const auto it = names.find(status);
    if (it == names.end()) {
        return "--analytics-deps '" + status +
               "': expected available, disabled, invalid, missing, permission, update-required, updating or "
               "other";
    }
    a.dependencyStatus = it->second;
    return std::nullopt;
}

std::string onOff(bool b) {
    return b ? "yes" : "no";
}

}  // namespace

// Everything that is plain text is checked before any service is built. A null result comes with a
// message in error, and the caller owns the services otherwise.
std::unique_ptr<AdServices> AdServices::create(Engine& engine, std::uint32_t seed, const AdsOptions& options,
                                               std::string& error) {
    AdsNetworkConfig network;
    network.seed = seed;
    network.initFails = options.initFails;
    network.eventsOffMainThread = options.adEventsThread;
    network.pauseBehindAds = options.pauseBehindAds;
    // These run before the schedule is read, so periods given by --ad stand ahead of the
    // schedule's own lines in network.schedule.
    for (const std::string& setting : options.adSettings) {
        if (auto e = applyAdSetting(network, setting)) {
            error = *e;
            return nullptr;
        }
    }
    // The text from the options serves when no file is named; a named file replaces it entirely
    // rather than adding to it.
    std::string schedule = options.adScheduleText;
    if (!options.adSchedule.empty()) {
        if (auto e = readAdSchedule(options.adSchedule, schedule)) {
            error = *e;
            return nullptr;
        }
    }
    // Appends to the periods already collected from --ad. Empty text parses to no entries, so a
    // run without a schedule passes through here unharmed.
    if (auto e = parseAdSchedule(schedule, network.schedule)) {
        error = "--ad-schedule " + options::quoted(options.adSchedule) + ": " + *e;
        return nullptr;
    }
    ConsentConfig consent;
    const std::filesystem::path& dataDir = engine.config().dataDir;
    // Without a data directory storeFile stays at its default.
    if (!dataDir.empty()) consent.storeFile = dataDir / SimulatedConsent::kStoreFileName;
    bool forgetConsent = false;
    for (const std::string& value : options.consent) {
        if (value == "reset") {
            // Only noted here, because a later option may still refuse the run. "reset" can be
            // combined with an outcome, in whichever order they are given.
            forgetConsent = true;
        } else if (auto e = applyConsent(consent, value)) {
            error = *e;
            return nullptr;
        }
    }
    AnalyticsConfig analytics;
    analytics.outputFile = options.analyticsOut;
    if (auto e = applyDependencies(analytics, options.analyticsDependencies)) {
        error = *e;
        return nullptr;
    }
    auto services =
        std::make_unique<AdServices>(engine, std::move(network), std::move(consent), std::move(analytics));
    // The parser above only viewed this text, so it is still whole and can be moved into the
    // services. The three configurations, by contrast, have been moved from and must not be read
    // after this point.
    services->scheduleText_ = std::move(schedule);
    // Whether the output can be written is known only from the analytics object, so this check has
    // to follow construction. Returning null destroys the services just built.
    if (const std::string& why = services->analytics().outputError(); !why.empty()) {
        error = "--analytics-out " + options::quoted(options.analyticsOut) +
                ": cannot write the events there: " + why;
        return nullptr;
    }
    // Last, once nothing else can refuse the run: a refused run leaves the decision where it was.
    if (forgetConsent && !services->consent().forgetDecision(error)) return nullptr;
    return services;
}

void applyDeviceOptions(EngineConfig& config, const AdsOptions& options) {
    config.device.systemMemorySizeMB = options.deviceRamMB;
}

namespace {

// "ready (expires in 3590 s)", "expired", "spent" or "empty": what a full-screen slot holds.
std::string slotState(const SimulatedAdsNetwork& network, const FullScreenAd* ad) {
    // An ad that was shown or destroyed counts as spent before its expiry is looked at, so a used
    // ad is never listed as expired.
    if (!ad) return "empty";
    if (ad->destroyed() || ad->shown()) return "spent";
    const double left = network.secondsToExpiry(*ad);
    if (left <= 0.0) return "expired";
    // Rounded up: with 0.2 s left it prints 1 s, so a ready ad never claims to expire in 0 s.
    return "ready (expires in " + std::to_string(static_cast<long long>(std::ceil(left))) + " s)";
}

void listAds(ScriptRunner& runner, const SimulatedAdsNetwork& network) {
    AdsController* facade = AdsController::Instance.get();
    // A missing controller and a controller without a manager read the same to the user: there is
    // nothing to list.
    AdmobManager* m = facade ? facade->_admobManager.get() : nullptr;
    if (!m) {
        runner.print("ads", "no ads facade");
        return;
    }
    // _isInitialized has three states: empty before the start, false while it is under way and
    // true once done. The empty case must be tested first, since the next test dereferences it.
    runner.print("ads", std::string("sdk ") +
                            (!AdmobManager::_isInitialized   ? "not started"
                             : *AdmobManager::_isInitialized ? "initialised"
                                                             : "initialising") +
                            (m->lowRam ? ", low RAM" : ""));
    // One index serves both _bannerViews and _bannerShowing, so the second must have at least as
    // many entries as the first.
    for (std::size_t i = 0; i < m->_bannerViews.size(); ++i) {
        const BannerView* v = m->_bannerViews[i].get();
        // "wanted" comes from the manager's flag and "visible" from the view itself, so the two
        // can differ: a slot with no view can be wanted yet is listed as not visible.
        runner.print("ads", "banner " + std::to_string(i) + " " + (v ? v->toString() : "none") + " wanted " +
                                onOff(m->_bannerShowing[i]) + " visible " + onOff(v && v->visible()));
    }
    // Generic because the lists hold different ad types; each pointer converts to FullScreenAd for
    // slotState.
    auto slots = [&](const char* name, const auto& ads) {
        for (std::size_t i = 0; i < ads.size(); ++i)
            runner.print(
                "ads", std::string(name) + " " + std::to_string(i) + " " + slotState(network, ads[i].get()));
    };
    slots("interstitial", m->_interstitialAd);
    slots("rewarded", m->_rewardedAd);
    slots("rewarded-interstitial", m->_rewardedIntertitialAd);
    runner.print("ads", "app-open " + slotState(network, m->_appOpenAd.get()) + " next-foreground " +
                            (m->canShowAppOpen ? "shows" : "skipped"));
    const FullScreenAd* on = network.adOnScreen();
    // "game paused" needs an ad on screen and both pause settings, the configured one and the
    // network's current one.
    runner.print(
        "ads",
        std::string("on screen ") + (on ? std::string(adFormatName(on->format())) : "nothing") +
            (network.appState() == AppState::Background ? ", app in the background" : "") +
            (on && network.config().pauseBehindAds && network.pauseOnBackground() ? ", game paused" : ""));
}

}  // namespace

// Engine and network each have to be told, the engine first. Calling only one would leave uiCover
// and the network with different ideas of where the game is.
void sendToBackground(Engine& engine, AdServices& services) {
    engine.enteredBackground();
    services.network().sendToBackground();
}

// Speaks to the network alone; unlike the way out, nothing here calls the engine.
void bringToForeground(AdServices& services) {
    services.network().bringToForeground();
}

// Returns why the game's interface cannot be used, or nothing when it can. With an ad showing and
// the game in the background, the ad is the reason given.
std::optional<std::string> uiCover(const Engine& engine, const SimulatedAdsNetwork& network) {
    if (network.fullScreenAdShowing()) return std::string("a full-screen ad covers the game");
    if (engine.inBackground()) return std::string("the game is in the background");
    return std::nullopt;
}

void addAdsCommands(ScriptRunner& runner, Engine& engine, AdServices& services) {
    using Result = std::optional<std::string>;
    // Passed as a function because the answer changes as ads open and close; it is worked out at
    // each question.
    runner.setUiCover([&engine, &services] { return uiCover(engine, services.network()); });
    runner.addCommand("background", ScriptArg::None, [&engine, &services](const ScriptCommand&) -> Result {
        sendToBackground(engine, services);
        return std::nullopt;
    });
    runner.addCommand("foreground", ScriptArg::None, [&services](const ScriptCommand&) -> Result {
        bringToForeground(services);
        return std::nullopt;
    });
    // The phone's clock moves on without a frame, as while the game sits in the background; up to a year,
    // far past every ad's expiry.
    constexpr double kClockMaxSeconds = 366.0 * 24 * 3600;
    runner.addCommand("clock", ScriptArg::Seconds.within(0, kClockMaxSeconds),
                      [&engine](const ScriptCommand& c) -> Result {
                          // Adds to the offset, so "clock 60" twice moves the clock by 120 s. The
                          // one-year limit holds for each command, not for the sum.
                          engine.device().clockOffsetSeconds += c.number;
                          return std::nullopt;
                      });
    runner.addCommand("ads", ScriptArg::OptionalName, [&runner, &services](const ScriptCommand& c) -> Result {
        if (c.text == "report") {
            for (const std::string& line : adsReportLines(services.network()))
                runner.print("ads", "report " + line);
            return std::nullopt;
        }
        if (!c.text.empty()) return "'ads' takes nothing or 'report', got '" + c.text + "'";
        listAds(runner, services.network());
        return std::nullopt;
    });
    // What the in-level reward button does: a rewarded ad whose reward pays 500 cash.
    runner.addCommand("reward", ScriptArg::None,
                      [&engine, &runner, &services](const ScriptCommand&) -> Result {
                          // The reward button it stands for cannot be pressed under a full-screen ad.
                          if (const auto cover = uiCover(engine, services.network())) {
                              // Printed, not returned: a covered button is an ordinary outcome and
                              // the script goes on, while a returned text is the command's error.
                              runner.print("reward", *cover);
                              return std::nullopt;
                          }
                          // Looked up when the command runs, not when it is registered, so it
                          // finds whichever controller is live at that moment.
                          AdsController* facade = AdsController::Instance.get();
                          if (!facade) return std::string("there is no ads facade");
                          // The reward arrives after this handler has returned, so the callbacks
                          // carry their own copies of these pointers instead of references to
                          // locals. Engine and runner must still exist when the ad is rewarded.
                          Engine* e = &engine;
                          ScriptRunner* r = &runner;
                          facade->ShowRewardedAd(
                              0,
                              [e, r] {
                                  // The cash is added when the reward is granted, so the printed
                                  // total includes whatever changed while the ad was on screen.
                                  const int total = progress::addCash(e->prefs(), progress::kWinReward);
                                  r->print("reward", "granted, cash " + std::to_string(total));
                              },
                              [r] { r->print("reward", "no ad available"); });
                          return std::nullopt;
                      });
    runner.addCommand("interstitial", ScriptArg::None, [](const ScriptCommand&) -> Result {
        AdsController* facade = AdsController::Instance.get();
        if (!facade) return std::string("there is no ads facade");
        // Takes no callback, so the script gets no line here telling whether an ad was shown.
        facade->ShowInterstitial(0);
        return std::nullopt;
    });
    // Registers both commands from one body. show is captured by value because the loop variable
    // is gone by the time a command runs.
    for (const bool show : {true, false}) {
        runner.addCommand(show ? "banner-show" : "banner-hide", ScriptArg::Count,
                          [show](const ScriptCommand& c) -> Result {
                              // Keeps the casts below within an int; smaller numbers go to the
                              // facade even when no such slot exists.
                              if (c.number > 1e6) return "no banner slot " + c.text;
                              AdsController* facade = AdsController::Instance.get();
                              if (!facade) return std::string("there is no ads facade");
                              if (show)
                                  facade->ShowBanner_Admob(static_cast<int>(c.number));
                              else
                                  facade->HideBanner_Admob(static_cast<int>(c.number));
                              return std::nullopt;
                          });
    }
}

}  // namespace hunt::app

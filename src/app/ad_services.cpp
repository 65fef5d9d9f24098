#include "app/ad_services.h"

#include <charconv>
#include <cmath>
#include <map>

#include "ads/ads_controller.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "content/ads_services.h"
#include "level/progress.h"
#include "platform/engine.h"

namespace hunt::app {

namespace {

const std::map<std::string, AdFormat, std::less<>>& formatNames() {
    static const std::map<std::string, AdFormat, std::less<>> names = {
        {"banner", AdFormat::Banner},     {"interstitial", AdFormat::Interstitial},
        {"rewarded", AdFormat::Rewarded}, {"rewarded-interstitial", AdFormat::RewardedInterstitial},
        {"app-open", AdFormat::AppOpen},
    };
    return names;
}

bool parseDouble(std::string_view text, double& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size() && std::isfinite(out);
}

bool parseBool(std::string_view text, bool& out) {
    if (text == "1" || text == "yes" || text == "true" || text == "on") return out = true, true;
    if (text == "0" || text == "no" || text == "false" || text == "off") return out = false, true;
    return false;
}

// One "key=value" of an --ad setting.
std::optional<std::string> applyKey(AdFormatBehaviour& b, std::string_view key, std::string_view value) {
    double number = 0.0;
    if (key == "fill") {
        if (!parseDouble(value, number) || number < 0.0 || number > 1.0)
            return "fill must be a number from 0 to 1";
        b.fillRate = number;
    } else if (key == "latency") {
        if (!parseDouble(value, number) || number < 0.0)
            return "latency must be a number of seconds of at least 0";
        b.latencySeconds = number;
    } else if (key == "error") {
        if (value == "no-fill")
            b.failure = LoadFailure::NoFill;
        else if (value == "network")
            b.failure = LoadFailure::Network;
        else if (value == "none")
            b.failure = LoadFailure::Empty;
        else
            return "error must be no-fill, network or none (neither ad nor error)";
    } else if (key == "watched") {
        if (!parseBool(value, b.watchedToEnd)) return "watched must be yes or no";
    } else if (key == "open-fails") {
        if (!parseBool(value, b.failToOpen)) return "open-fails must be yes or no";
    } else if (key == "on-screen") {
        if (!parseDouble(value, number) || number < 0.0)
            return "on-screen must be a number of seconds of at least 0";
        b.onScreenSeconds = number;
    } else if (key == "micros") {
        if (!parseDouble(value, number) || number < 0.0 || number != std::floor(number) || number > 9e15)
            return "micros must be a whole number of at least 0";
        b.paidMicros = static_cast<std::int64_t>(number);
    } else if (key == "currency") {
        if (value.size() != 3) return "currency must be a three-letter code";
        b.currencyCode = std::string(value);
    } else {
        return "unknown key '" + std::string(key) +
               "' (fill, latency, error, watched, open-fails, on-screen, micros, currency)";
    }
    return std::nullopt;
}

std::optional<std::string> applyAdSetting(AdsNetworkConfig& config, const std::string& setting) {
    const auto colon = setting.find(':');
    if (colon == std::string::npos) return "--ad '" + setting + "': expected FORMAT:key=value[,key=value...]";
    const std::string_view format = std::string_view(setting).substr(0, colon);
    std::vector<AdFormatBehaviour*> targets;
    if (format == "all") {
        for (auto& b : config.formats)
            targets.push_back(&b);
    } else if (auto it = formatNames().find(format); it != formatNames().end()) {
        targets.push_back(&config.formats[static_cast<std::size_t>(it->second)]);
    } else {
        return "--ad '" + setting +
               "': unknown format (banner, interstitial, rewarded, rewarded-interstitial, app-open, all)";
    }
    std::string_view rest = std::string_view(setting).substr(colon + 1);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos)
            return "--ad '" + setting + "': expected key=value, got '" + std::string(pair) + "'";
        for (AdFormatBehaviour* b : targets) {
            if (auto error = applyKey(*b, pair.substr(0, eq), pair.substr(eq + 1)))
                return "--ad '" + setting + "': " + *error;
        }
    }
    return std::nullopt;
}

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

void addAdsOptions(CLI::App& app, AdsOptions& o) {
    app.add_option(
        "--ad", o.adSettings,
        "Simulated ad network per format, FORMAT:key=value,... (FORMAT banner, interstitial, rewarded, "
        "rewarded-interstitial, app-open or all; keys fill 0-1, latency SECONDS, error "
        "no-fill|network|none, watched yes|no, open-fails yes|no, on-screen SECONDS, micros N, currency "
        "XYZ); repeatable, applied in order");
    app.add_option(
        "--consent", o.consent,
        "Consent outcome: not-required (default), obtained (in an earlier run), required (form, user "
        "agrees), declined, form-error, update-error");
    app.add_option("--analytics-deps", o.analyticsDependencies,
                   "Analytics dependency check result: available (default), disabled, invalid, missing, "
                   "permission, update-required, updating, other");
    app.add_option("--analytics-out", o.analyticsOut,
                   "Write every accepted analytics event to FILE as JSON lines");
    app.add_flag("--ads-init-fails", o.initFails, "The ads SDK reports that initialisation failed");
    options::addParsedOption(
        app, "--ads-test-mode", [&o](std::string_view t) { return options::parseYesNo(t, o.testMode); },
        "Use the ads SDK's test units (default true)")
        ->type_name("BOOL");
    // Up to a terabyte, far past any phone, so that the megabytes always fit the engine's numbers.
    options::addParsedOption(
        app, "--device-ram",
        [&o](std::string_view t) { return options::parseWholeNumber(t, 1, 1 << 20, o.deviceRamMB); },
        "The device's memory size in megabytes, 1 to 1048576 (default 4096)")
        ->type_name("MB");
}

std::unique_ptr<AdServices> AdServices::create(Engine& engine, std::uint32_t seed, const AdsOptions& options,
                                               std::string& error) {
    AdsNetworkConfig network;
    network.seed = seed;
    network.initFails = options.initFails;
    for (const std::string& setting : options.adSettings) {
        if (auto e = applyAdSetting(network, setting)) {
            error = *e;
            return nullptr;
        }
    }
    ConsentConfig consent;
    if (auto e = applyConsent(consent, options.consent)) {
        error = *e;
        return nullptr;
    }
    AnalyticsConfig analytics;
    analytics.outputFile = options.analyticsOut;
    if (auto e = applyDependencies(analytics, options.analyticsDependencies)) {
        error = *e;
        return nullptr;
    }
    return std::make_unique<AdServices>(engine, std::move(network), std::move(consent), std::move(analytics));
}

void applyDeviceOptions(EngineConfig& config, const AdsOptions& options) {
    config.device.systemMemorySizeMB = options.deviceRamMB;
}

void applyContentOptions(const AdsOptions& options) {
    content::adsContentSettings().testMode = options.testMode;
}

void addAdsCommands(ScriptRunner& runner, Engine& engine, AdServices& services) {
    using Result = std::optional<std::string>;
    runner.addCommand("background", ScriptArg::None, [&services](const ScriptCommand&) -> Result {
        services.network().sendToBackground();
        return std::nullopt;
    });
    runner.addCommand("foreground", ScriptArg::None, [&services](const ScriptCommand&) -> Result {
        services.network().bringToForeground();
        return std::nullopt;
    });
    // The phone's clock moves on without a frame, as while the game sits in the background; up to a year,
    // far past every ad's expiry.
    constexpr double kClockMaxSeconds = 366.0 * 24 * 3600;
    runner.addCommand("clock", ScriptArg::Seconds.within(0, kClockMaxSeconds),
                      [&engine](const ScriptCommand& c) -> Result {
                          engine.device().clockOffsetSeconds += c.number;
                          return std::nullopt;
                      });
    runner.addCommand("ads", ScriptArg::None, [&runner, &services](const ScriptCommand&) -> Result {
        AdsController* facade = AdsController::Instance.get();
        AdmobManager* m = facade ? facade->_admobManager.get() : nullptr;
        if (!m) {
            runner.print("ads", "no ads facade");
            return std::nullopt;
        }
        runner.print("ads", std::string("sdk ") +
                                (!AdmobManager::_isInitialized   ? "not started"
                                 : *AdmobManager::_isInitialized ? "initialised"
                                                                 : "initialising") +
                                (m->lowRam ? ", low RAM" : ""));
        for (std::size_t i = 0; i < m->_bannerViews.size(); ++i) {
            const BannerView* v = m->_bannerViews[i].get();
            runner.print("ads", "banner " + std::to_string(i) + " " + (v ? v->toString() : "none") +
                                    " wanted " + onOff(m->_bannerShowing[i]) + " visible " +
                                    onOff(v && v->visible()));
        }
        auto slot = [&](const char* name, const auto& ads) {
            for (std::size_t i = 0; i < ads.size(); ++i) {
                runner.print("ads", std::string(name) + " " + std::to_string(i) + " " +
                                        (ads[i] ? (ads[i]->canShowAd() ? "ready" : "spent") : "empty"));
            }
        };
        slot("interstitial", m->_interstitialAd);
        slot("rewarded", m->_rewardedAd);
        slot("rewarded-interstitial", m->_rewardedIntertitialAd);
        runner.print("ads", std::string("app-open ") +
                                (m->_appOpenAd ? (m->_appOpenAd->canShowAd() ? "ready" : "spent") : "empty") +
                                " next-foreground " + (m->canShowAppOpen ? "shows" : "skipped"));
        const FullScreenAd* on = services.network().adOnScreen();
        runner.print("ads",
                     std::string("on screen ") + (on ? std::string(adFormatName(on->format())) : "nothing"));
        return std::nullopt;
    });
    // What the in-level reward button does: a rewarded ad whose reward pays 500 cash.
    runner.addCommand("reward", ScriptArg::None, [&engine, &runner](const ScriptCommand&) -> Result {
        AdsController* facade = AdsController::Instance.get();
        if (!facade) return std::string("there is no ads facade");
        Engine* e = &engine;
        ScriptRunner* r = &runner;
        facade->ShowRewardedAd(
            0,
            [e, r] {
                const int total = progress::addCash(e->prefs(), progress::kWinReward);
                r->print("reward", "granted, cash " + std::to_string(total));
            },
            [r] { r->print("reward", "no ad available"); });
        return std::nullopt;
    });
    runner.addCommand("interstitial", ScriptArg::None, [](const ScriptCommand&) -> Result {
        AdsController* facade = AdsController::Instance.get();
        if (!facade) return std::string("there is no ads facade");
        facade->ShowInterstitial(0);
        return std::nullopt;
    });
    for (const bool show : {true, false}) {
        runner.addCommand(show ? "banner-show" : "banner-hide", ScriptArg::Count,
                          [show](const ScriptCommand& c) -> Result {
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

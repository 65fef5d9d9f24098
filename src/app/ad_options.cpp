#include "app/ad_options.h"

#include <charconv>
#include <cmath>

namespace hunt::app {

namespace {

using Error = std::optional<std::string>;

struct FormatName {
    std::string_view name;
    std::uint8_t bits;
};
constexpr FormatName kFormats[] = {
    {"banner", adFormatBit(AdFormat::Banner)},
    {"interstitial", adFormatBit(AdFormat::Interstitial)},
    {"rewarded", adFormatBit(AdFormat::Rewarded)},
    {"rewarded-interstitial", adFormatBit(AdFormat::RewardedInterstitial)},
    {"app-open", adFormatBit(AdFormat::AppOpen)},
    {"all", kAllAdFormats},
};

// The largest revenue an impression may claim: well inside a double's exact integers and an int64.
constexpr double kMaxMicros = 9e15;

bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size() && std::isfinite(out);
}

bool parseSeconds(std::string_view text, double& out) {
    return parseNumber(text, out) && out >= 0.0 && out <= kMaxAdSeconds;
}

bool parseChance(std::string_view text, double& out) {
    return parseNumber(text, out) && out >= 0.0 && out <= 1.0;
}

bool parseBool(std::string_view text, bool& out) {
    if (text == "1" || text == "yes" || text == "true" || text == "on") return out = true, true;
    if (text == "0" || text == "no" || text == "false" || text == "off") return out = false, true;
    return false;
}

bool isCurrencyCode(std::string_view text) {
    if (text.size() != 3) return false;
    for (char c : text) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

// "N/SECONDS" or "off".
bool parseRateLimit(std::string_view text, RateLimit& out) {
    if (text == "off") {
        out = {};
        return true;
    }
    const auto slash = text.find('/');
    double count = 0.0;
    double period = 0.0;
    if (slash == std::string_view::npos || !parseNumber(text.substr(0, slash), count) ||
        !parseSeconds(text.substr(slash + 1), period)) {
        return false;
    }
    if (count < 1.0 || count > kMaxAdCount || count != std::floor(count) || period <= 0.0) return false;
    out = {static_cast<int>(count), period};
    return true;
}

Error applyKey(AdBehaviourPatch& patch, std::string_view key, std::string_view value) {
    AdFormatBehaviour& b = patch.values;
    double number = 0.0;
    AdKey set{};
    if (key == "fill") {
        if (!parseChance(value, b.fillRate)) return "fill must be a number from 0 to 1";
        set = AdKey::Fill;
    } else if (key == "latency") {
        if (!parseSeconds(value, b.latencySeconds))
            return "latency must be a number of seconds from 0 to 1e6";
        set = AdKey::Latency;
    } else if (key == "error") {
        if (value == "no-fill")
            b.failure = LoadFailure::NoFill;
        else if (value == "network")
            b.failure = LoadFailure::Network;
        else if (value == "none")
            b.failure = LoadFailure::Empty;
        else
            return "error must be no-fill, network or none (neither ad nor error)";
        set = AdKey::Error;
    } else if (key == "watched") {
        if (!parseBool(value, b.watchedToEnd)) return "watched must be yes or no";
        set = AdKey::Watched;
    } else if (key == "open-fails") {
        if (!parseBool(value, b.failToOpen)) return "open-fails must be yes or no";
        set = AdKey::OpenFails;
    } else if (key == "on-screen") {
        if (!parseSeconds(value, b.onScreenSeconds))
            return "on-screen must be a number of seconds from 0 to 1e6";
        set = AdKey::OnScreen;
    } else if (key == "micros") {
        if (!parseNumber(value, number) || number < 0.0 || number != std::floor(number) ||
            number > kMaxMicros)
            return "micros must be a whole number from 0 to 9e15";
        b.paidMicros = static_cast<std::int64_t>(number);
        set = AdKey::Micros;
    } else if (key == "currency") {
        if (!isCurrencyCode(value)) return "currency must be three letters A to Z, as USD";
        b.currencyCode = std::string(value);
        set = AdKey::Currency;
    } else if (key == "click") {
        if (!parseChance(value, b.clickRate)) return "click must be a number from 0 to 1";
        set = AdKey::Click;
    } else if (key == "away") {
        if (!parseSeconds(value, b.awaySeconds)) return "away must be a number of seconds from 0 to 1e6";
        set = AdKey::Away;
    } else if (key == "reward-order") {
        if (value == "before-close")
            b.rewardOrder = RewardOrder::BeforeClose;
        else if (value == "after-close")
            b.rewardOrder = RewardOrder::AfterClose;
        else if (value == "random")
            b.rewardOrder = RewardOrder::Random;
        else
            return "reward-order must be before-close, after-close or random";
        set = AdKey::RewardOrder;
    } else if (key == "paid-order") {
        if (value == "after-impression")
            b.paidOrder = PaidOrder::AfterImpression;
        else if (value == "before-impression")
            b.paidOrder = PaidOrder::BeforeImpression;
        else if (value == "random")
            b.paidOrder = PaidOrder::Random;
        else
            return "paid-order must be after-impression, before-impression or random";
        set = AdKey::PaidOrder;
    } else if (key == "lifetime") {
        if (!parseSeconds(value, b.lifetimeSeconds))
            return "lifetime must be a number of seconds from 0 to 1e6";
        set = AdKey::Lifetime;
    } else if (key == "refresh") {
        if (!parseSeconds(value, b.refreshSeconds))
            return "refresh must be a number of seconds from 0 (never) to 1e6";
        set = AdKey::Refresh;
    } else if (key == "throttle") {
        if (!parseRateLimit(value, b.throttle))
            return "throttle must be N/SECONDS (at most N requests in any SECONDS) or off";
        set = AdKey::Throttle;
    } else if (key == "cap") {
        if (!parseRateLimit(value, b.frequencyCap))
            return "cap must be N/SECONDS (at most N impressions in any SECONDS) or off";
        set = AdKey::Cap;
    } else {
        return "unknown key '" + std::string(key) +
               "' (fill, latency, error, watched, open-fails, on-screen, micros, currency, click, away, "
               "reward-order, paid-order, lifetime, refresh, throttle, cap)";
    }
    patch.set(set);
    return std::nullopt;
}

// "@FROM-TO" or "@FROM-", after the format's name.
Error parsePeriod(std::string_view text, AdScheduleEntry& out) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return "a period is @FROM-TO or @FROM- in seconds of real time";
    if (!parseSeconds(text.substr(0, dash), out.fromSeconds))
        return "a period starts at a number of seconds from 0 to 1e6";
    const std::string_view to = text.substr(dash + 1);
    if (to.empty()) {
        out.toSeconds = std::numeric_limits<double>::infinity();
    } else if (!parseSeconds(to, out.toSeconds) || out.toSeconds <= out.fromSeconds) {
        return "a period ends at a number of seconds after its start, at most 1e6";
    }
    out.always = false;
    return std::nullopt;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::optional<std::string> parseAdSetting(std::string_view text, AdScheduleEntry& out) {
    AdScheduleEntry entry;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return "expected FORMAT:key=value[,key=value...]";
    std::string_view format = text.substr(0, colon);
    if (const auto at = format.find('@'); at != std::string_view::npos) {
        if (auto error = parsePeriod(format.substr(at + 1), entry)) return error;
        format = format.substr(0, at);
    }
    for (const FormatName& f : kFormats) {
        if (f.name == format) entry.formats = f.bits;
    }
    if (entry.formats == 0)
        return "unknown format (banner, interstitial, rewarded, rewarded-interstitial, app-open, all)";
    std::string_view rest = text.substr(colon + 1);
    if (rest.empty()) return "nothing to set: expected key=value[,key=value...] after the colon";
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        if (pair.empty()) return "an empty setting: a comma too many?";
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) return "expected key=value, got '" + std::string(pair) + "'";
        if (auto error = applyKey(entry.patch, pair.substr(0, eq), pair.substr(eq + 1))) return error;
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    out = std::move(entry);
    return std::nullopt;
}

std::optional<std::string> parseAdSchedule(std::string_view text, std::vector<AdScheduleEntry>& out) {
    std::vector<AdScheduleEntry> entries;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        AdScheduleEntry entry;
        if (auto error = parseAdSetting(line, entry))
            return "line " + std::to_string(number) + ": '" + std::string(line) + "': " + *error;
        entries.push_back(std::move(entry));
    }
    out.insert(out.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    return std::nullopt;
}

}  // namespace hunt::app

/*
 * Turns the text of ad settings into AdScheduleEntry values, or into a sentence for the user when
 * the text is wrong. parseAdSchedule cuts its text into lines and gives each to parseAdSetting,
 * which splits off format and period and passes each key=value pair to applyKey. applyKey finds
 * the key in kKeys, whose parse function writes into the entry's patch, and then marks that
 * setting as set. Both public parsers build their result in a local and touch the caller's output
 * only on success, so a refused text leaves it unchanged.
 */
#include "app/ad_options.h"

#include "app/options.h"
#include "platform/compat.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace hunt::app {

namespace {

using Error = std::optional<std::string>;

struct FormatName {
    std::string_view name;
    std::uint8_t bits;
};
// Names match exactly, case included. "all" is a row like the others, so the lookup needs no
// special case. The unknown-format message in parseAdSetting lists the names by hand, so a new row
// needs a word there too.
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

// The whole text has to be the number: "1.5s" stops at the s, short of the end, and is refused.
// The finite test turns away "inf" and "nan", which a from_chars parse accepts as numbers.
bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const auto [ptr, ec] = compat::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size() && std::isfinite(out);
}

// The number lands in out before its range is checked, so after a false result out may hold
// something like -1. That does no harm here because parseAdSetting drops its whole entry on an
// error.
bool parseSeconds(std::string_view text, double& out) {
    return parseNumber(text, out) && out >= 0.0 && out <= kMaxAdSeconds;
}

bool parseChance(std::string_view text, double& out) {
    return parseNumber(text, out) && out >= 0.0 && out <= 1.0;
}

// The words the other yes-or-no options take.
bool parseBool(std::string_view text, bool& out) {
    // An empty optional from parseYesNo means success; its error text is dropped because the key's
    // own `expected` words are shown instead.
    return options::parseYesNo(text, out) == std::nullopt;
}

// Checks the shape only: "ABC" passes although it may be no real currency, while "usd" and "US"
// fail.
bool isCurrencyCode(std::string_view text) {
    if (text.size() != 3) return false;
    for (char c : text) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

// One of a key's words, each naming a value.
template <class Value>
bool parseWord(std::string_view text, std::initializer_list<std::pair<std::string_view, Value>> words,
               Value& out) {
    // Without a match out keeps its former value.
    for (const auto& [word, value] : words) {
        if (text == word) {
            out = value;
            return true;
        }
    }
    return false;
}

// "N/SECONDS" or "off".
bool parseRateLimit(std::string_view text, RateLimit& out) {
    if (text == "off") {
        out = {};
        return true;
    }
    // "3/60" splits into count 3 and period 60. "/60" fails because parseNumber refuses empty
    // text, and "3/60/5" fails because the part after the first slash is not a number.
    const auto slash = text.find('/');
    double count = 0.0;
    double period = 0.0;
    if (slash == std::string_view::npos || !parseNumber(text.substr(0, slash), count) ||
        !parseSeconds(text.substr(slash + 1), period)) {
        return false;
    }
    // parseSeconds lets 0 through, so an empty period is refused here. The upper bound on the
    // count is tested before the cast below, which keeps the value within an int; 2.5 fails the
    // floor test instead of being cut to 2.
    if (count < 1.0 || count > kMaxAdCount || count != std::floor(count) || period <= 0.0) return false;
    out = {static_cast<int>(count), period};
    return true;
}

bool parseMicros(std::string_view text, std::int64_t& out) {
    double number = 0.0;
    // The limits come before the cast, since converting a double outside the int64 range is
    // undefined behaviour.
    if (!parseNumber(text, number) || number < 0.0 || number != std::floor(number) || number > kMaxMicros)
        return false;
    out = static_cast<std::int64_t>(number);
    return true;
}

bool parseCurrency(std::string_view text, std::string& out) {
    if (!isCurrencyCode(text)) return false;
    out = std::string(text);
    return true;
}

// Each key: the setting it sets, how its value is read, and what the user is told when it cannot be.
struct KeyRule {
    std::string_view key;
    AdKey setting;
    // A plain function pointer, so the lambdas in the table can capture nothing; they reach the
    // behaviour through the parameter alone.
    bool (*parse)(std::string_view value, AdFormatBehaviour& b);
    // Ends the sentence "<key> must be ...", so it reads as a noun phrase without a full stop.
    const char* expected;
};
// Each row's setting must name the same field its lambda writes; nothing checks that the two
// agree. The row order is also the order of the keys in the unknown-key message.
constexpr KeyRule kKeys[] = {
    {"fill", AdKey::Fill, [](std::string_view v, AdFormatBehaviour& b) { return parseChance(v, b.fillRate); },
     "a number from 0 to 1"},
    {"latency", AdKey::Latency,
     [](std::string_view v, AdFormatBehaviour& b) { return parseSeconds(v, b.latencySeconds); },
     "a number of seconds from 0 to 1e6"},
    {"error", AdKey::Error,
     [](std::string_view v, AdFormatBehaviour& b) {
         return parseWord(v,
                          {{"no-fill", LoadFailure::NoFill},
                           {"network", LoadFailure::Network},
                           {"none", LoadFailure::Empty}},
                          b.failure);
     },
     "no-fill, network or none (neither ad nor error)"},
    {"watched", AdKey::Watched,
     [](std::string_view v, AdFormatBehaviour& b) { return parseBool(v, b.watchedToEnd); }, "yes or no"},
    {"open-fails", AdKey::OpenFails,
     [](std::string_view v, AdFormatBehaviour& b) { return parseBool(v, b.failToOpen); }, "yes or no"},
    {"on-screen", AdKey::OnScreen,
     [](std::string_view v, AdFormatBehaviour& b) { return parseSeconds(v, b.onScreenSeconds); },
     "a number of seconds from 0 to 1e6"},
    {"micros", AdKey::Micros,
     [](std::string_view v, AdFormatBehaviour& b) { return parseMicros(v, b.paidMicros); },
     "a whole number from 0 to 9e15"},
    {"currency", AdKey::Currency,
     [](std::string_view v, AdFormatBehaviour& b) { return parseCurrency(v, b.currencyCode); },
     "three letters A to Z, as USD"},
    {"click", AdKey::Click,
     [](std::string_view v, AdFormatBehaviour& b) { return parseChance(v, b.clickRate); },
     "a number from 0 to 1"},
    {"away", AdKey::Away,
     [](std::string_view v, AdFormatBehaviour& b) { return parseSeconds(v, b.awaySeconds); },
     "a number of seconds from 0 to 1e6"},
    {"reward-order", AdKey::RewardOrder,
     [](std::string_view v, AdFormatBehaviour& b) {
         return parseWord(v,
                          {{"before-close", RewardOrder::BeforeClose},
                           {"after-close", RewardOrder::AfterClose},
                           {"random", RewardOrder::Random}},
                          b.rewardOrder);
     },
     "before-close, after-close or random"},
    {"paid-order", AdKey::PaidOrder,
     [](std::string_view v, AdFormatBehaviour& b) {
         return parseWord(v,
                          {{"after-impression", PaidOrder::AfterImpression},
                           {"before-impression", PaidOrder::BeforeImpression},
                           {"random", PaidOrder::Random}},
                          b.paidOrder);
     },
     "after-impression, before-impression or random"},
    {"lifetime", AdKey::Lifetime,
     [](std::string_view v, AdFormatBehaviour& b) { return parseSeconds(v, b.lifetimeSeconds); },
     "a number of seconds from 0 to 1e6"},
    {"refresh", AdKey::Refresh,
     [](std::string_view v, AdFormatBehaviour& b) { return parseSeconds(v, b.refreshSeconds); },
     "a number of seconds from 0 (never) to 1e6"},
    {"throttle", AdKey::Throttle,
     [](std::string_view v, AdFormatBehaviour& b) { return parseRateLimit(v, b.throttle); },
     "N/SECONDS (at most N requests in any SECONDS) or off"},
    {"cap", AdKey::Cap,
     [](std::string_view v, AdFormatBehaviour& b) { return parseRateLimit(v, b.frequencyCap); },
     "N/SECONDS (at most N impressions in any SECONDS) or off"},
};

// Pairs are applied from left to right, so a repeated key ends with its last value:
// "fill=0.2,fill=0.8" leaves 0.8. The setting is marked only after its value has parsed.
Error applyKey(AdBehaviourPatch& patch, std::string_view key, std::string_view value) {
    for (const KeyRule& rule : kKeys) {
        if (rule.key != key) continue;
        if (!rule.parse(value, patch.values)) return std::string(key) + " must be " + rule.expected;
        patch.set(rule.setting);
        return std::nullopt;
    }
    // Built from the table, so a new key appears in the message by itself.
    std::string known;
    for (const KeyRule& rule : kKeys)
        known += (known.empty() ? "" : ", ") + std::string(rule.key);
    return "unknown key " + options::quoted(key) + " (" + known + ")";
}

// "@FROM-TO" or "@FROM-", after the format's name.
Error parsePeriod(std::string_view text, AdScheduleEntry& out) {
    // The first dash divides the period: "10-20" runs from 10 to 20, while "-5" has an empty start
    // and is refused.
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return "a period is @FROM-TO or @FROM- in seconds of real time";
    if (!parseSeconds(text.substr(0, dash), out.fromSeconds))
        return "a period starts at a number of seconds from 0 to 1e6";
    const std::string_view to = text.substr(dash + 1);
    if (to.empty()) {
        // Set directly because parseSeconds refuses anything infinite or above kMaxAdSeconds.
        out.toSeconds = std::numeric_limits<double>::infinity();
    } else if (!parseSeconds(to, out.toSeconds) || out.toSeconds <= out.fromSeconds) {
        return "a period ends at a number of seconds after its start, at most 1e6";
    }
    // Cleared last, once both ends hold. This flag is what later separates a scheduled entry from
    // a base setting.
    out.always = false;
    return std::nullopt;
}

// The carriage return is included so that lines ending in CR LF parse like the others. The result
// is a view into s and lives no longer than its text.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// For "rewarded@10-20:fill=0.5,latency=2" the first colon ends the head, "@10-20" becomes the
// period, "rewarded" selects the format bits, and the two pairs go to the patch one after the
// other. The period is read before the format name, so with both wrong the user hears of the
// period.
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
    // Relies on a fresh entry starting with no format bits, so 0 means that no row matched.
    if (entry.formats == 0)
        return "unknown format (banner, interstitial, rewarded, rewarded-interstitial, app-open, all)";
    std::string_view rest = text.substr(colon + 1);
    if (rest.empty()) return "nothing to set: expected key=value[,key=value...] after the colon";
    while (true) {
        const auto comma = rest.find(',');
        // Without a comma the position is npos and substr takes all that is left. After a trailing
        // comma, as in "fill=1,", the next round finds an empty pair and reports it.
        const std::string_view pair = rest.substr(0, comma);
        if (pair.empty()) return "an empty setting: a comma too many?";
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) return "expected key=value, got " + options::quoted(pair);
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
        // Counts blank and comment lines as well, so the number in an error is the line's number
        // in the user's text.
        ++number;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // The comment is cut before trimming, so blanks in front of the '#' go too and a line
        // holding only a comment ends up empty. Without a '#' the npos keeps the whole line.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        AdScheduleEntry entry;
        if (auto error = parseAdSetting(line, entry))
            return "line " + std::to_string(number) + ": " + options::quoted(line) + ": " + *error;
        entries.push_back(std::move(entry));
    }
    out.insert(out.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    return std::nullopt;
}

}  // namespace hunt::app

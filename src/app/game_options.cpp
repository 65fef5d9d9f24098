/*
 * Turns command-line words and recording header lines into GameSettings, and settings back into
 * header lines, by walking one table of rows. From the command line a value arrives through a
 * row's parse, called by the callbacks that addGameOptions registers; from a header the caller
 * finds the row with headerOption and hands the text to readHeaderValue, which prefers the row's
 * read. Row order carries meaning: lookups return the first match and writeGameOptions emits lines
 * in that order. The functions that ask which options were given count occurrences, so they need
 * the options registered and the command line parsed first.
 */
#include "app/game_options.h"

#include <array>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ad_options.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "platform/engine/prefs_format.h"

namespace hunt::app {

namespace {

using Error = std::optional<std::string>;

// Compares by content, whole word and exact case, so "Declined" does not match "declined".
bool oneOf(std::string_view word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

// "reset" is left out on purpose: the consent row's writer drops it, so a header line "consent
// reset" is refused.
constexpr std::initializer_list<const char*> kConsentOutcomes = {
    "not-required", "obtained", "required", "declined", "form-error", "update-error"};
// The refusal built from this list does not spell the words out, unlike the consent one, so a new
// status needs adding here and in the help of --analytics-deps.
constexpr std::initializer_list<const char*> kDependencies = {
    "available", "disabled", "invalid", "missing", "permission", "update-required", "updating", "other"};

// The command line keeps what --ad, --consent and --analytics-deps say as it is given: the services check
// it when they start, naming the option ("--ad 'x': unknown format ..."). A header is checked as it is read,
// before anything of the game starts, and its line named instead.
Error readAdLine(std::string_view t, GameSettings& s) {
    // The parsed entry is scratch: only the verdict of parseAdSetting counts here, and the setting
    // is kept as text.
    AdScheduleEntry entry;
    if (auto bad = parseAdSetting(t, entry)) return bad;
    // Appends, so several "ad" lines keep their order, which matters because the settings are
    // applied in order.
    s.ads.adSettings.emplace_back(t);
    return std::nullopt;
}

// Rebuilds the schedule's text from header lines, one call for each line. A refused line leaves
// the text gathered so far as it was.
Error readScheduleLine(std::string_view t, GameSettings& s) {
    AdScheduleEntry entry;
    if (auto bad = parseAdSetting(t, entry)) return bad;
    // The newline keeps each setting on its own line, since the row's writer splits this text by
    // lines again; without it two settings would run together into one.
    s.ads.adScheduleText.append(t).append("\n");
    return std::nullopt;
}

Error readConsentLine(std::string_view t, GameSettings& s) {
    if (!oneOf(t, kConsentOutcomes))
        return "expected not-required, obtained, required, declined, form-error or update-error, got " +
               options::quoted(t);
    // Adds to the list instead of replacing it, so several consent lines come back in the order
    // they were written.
    s.ads.consent.emplace_back(t);
    return std::nullopt;
}

Error readDependenciesLine(std::string_view t, GameSettings& s) {
    if (!oneOf(t, kDependencies)) return "expected an analytics dependency status, got " + options::quoted(t);
    // Replaces the earlier value, so the last such line wins.
    s.ads.analyticsDependencies = std::string(t);
    return std::nullopt;
}

// The three outside pages share one line: privacy, store and developer addresses, a JSON array of strings.
void writePages(const GameSettings& s, std::string& out) {
    // The array order is fixed by readPages: privacy, store, developer. Only the menu's privacy
    // address is written, which is enough because both places in this file that set it give the
    // splash page the same one.
    out += "pages [" + headerText(s.pages.menuPrivacyPolicy) + ", " + headerText(s.pages.storeAppDetails) +
           ", " + headerText(s.pages.developerPage) + "]\n";
}

Error readPages(std::string_view t, GameSettings& s) {
    // The last argument turns exceptions off, so malformed text yields a discarded value that the
    // test below refuses. Parsing also turns the escaped '#' of headerText back into the character
    // itself.
    const auto json = nlohmann::json::parse(t, nullptr, false);
    // The size is tested before any element is read, because indexing a constant JSON array past
    // its end is undefined. All checks come before the first assignment, so a refused line changes
    // no address.
    if (json.is_discarded() || !json.is_array() || json.size() != 3 || !json[0].is_string() ||
        !json[1].is_string() || !json[2].is_string())
        return std::string("expected the three outside pages' addresses as a JSON array of strings");
    // One recorded address fills both privacy fields, as --privacy-url does.
    s.pages.menuPrivacyPolicy = s.pages.splashPrivacyPolicy = json[0].get<std::string>();
    s.pages.storeAppDetails = json[1].get<std::string>();
    s.pages.developerPage = json[2].get<std::string>();
    return std::nullopt;
}

// The help's words for the ad settings, kept beside the parser's own list (app/ad_options.h).
constexpr std::string_view kAdHelp =
    "Simulated ad network per format, FORMAT[@FROM-TO]:key=value,... (FORMAT banner, interstitial, "
    "rewarded, rewarded-interstitial, app-open or all; @FROM-TO limits it to that period of real time in "
    "seconds, @FROM- to the end; keys fill 0-1, latency S, error no-fill|network|none, watched yes|no, "
    "open-fails yes|no, on-screen S, micros N, currency ABC, click 0-1, away S, reward-order "
    "before-close|after-close|random, paid-order after-impression|before-impression|random, lifetime S, "
    "refresh S, throttle N/S|off, cap N/S|off); repeatable, applied in order";

// In the order of the header's lines, which recordings made before this table kept; the help follows it.
const std::array<GameOption, 15> kGameOptions{{
    {.flag = "--seed",
     .valueName = "N",
     .help = "Seed of the random generator, 0 to 4294967295 (default 1)",
     .parse = [](std::string_view t, GameSettings& s) { return options::parseSeed(t, s.seed); },
     .word = "seed",
     .write = [](const GameSettings& s,
                 std::string& out) { out += "seed " + std::to_string(s.seed) + "\n"; }},
    {.flag = "--realtime",
     .help = "Run at wall-clock speed instead of the fixed simulated step",
     .parse = [](std::string_view, GameSettings& s) -> Error {
         s.realtime = true;
         return std::nullopt;
     },
     .word = "realtime",
     .write =
         [](const GameSettings& s, std::string& out) {
             // The line's presence is the value: no line is written for false, and a reader that
             // starts from fresh settings is left with the default.
             if (s.realtime) out += "realtime\n";
         }},
    {.flag = "--ad",
     .valueName = "SETTING",
     .help = kAdHelp,
     .repeatable = true,
     .parse = [](std::string_view t, GameSettings& s) -> Error {
         s.ads.adSettings.emplace_back(t);
         return std::nullopt;
     },
     .word = "ad",
     .write =
         [](const GameSettings& s, std::string& out) {
             // One line for each setting, in list order, so that reading them back one by one
             // rebuilds the same list.
             for (const std::string& setting : s.ads.adSettings)
                 out += "ad " + setting + "\n";
         },
     .read = readAdLine},
    // A recording carries the schedule's text, a line of it a line, instead of the file's name.
    {.flag = "--ad-schedule",
     .valueName = "FILE",
     .help = "A file of --ad settings, one a line ('#' comments), applied after the --ad options",
     .parse = [](std::string_view t, GameSettings& s) -> Error {
         // An empty path would otherwise read as no option at all.
         if (t.empty()) return std::string("an empty path names no file");
         // Only the path is stored. The writer below works from adScheduleText, so that text has
         // to be filled before the header is written, or no ad-schedule line comes out.
         s.ads.adSchedule = std::string(t);
         return std::nullopt;
     },
     .word = "ad-schedule",
     .write =
         [](const GameSettings& s, std::string& out) {
             // Splits the text by lines; an empty text gives no lines and so writes nothing.
             std::istringstream schedule(s.ads.adScheduleText);
             for (std::string line; std::getline(schedule, line);) {
                 // Without a '#', find returns npos and substr keeps the whole line.
                 // "banner:fill=0 # none" becomes "ad-schedule banner:fill=0", while a line that
                 // is only a comment ends up empty and is dropped.
                 line = trimBlanks(line.substr(0, line.find('#')));
                 if (!line.empty()) out += "ad-schedule " + line + "\n";
             }
         },
     .read = readScheduleLine},
    // "reset" forgets what the data directory held at the start, which the header records instead.
    {.flag = "--consent",
     .valueName = "OUTCOME",
     .help = "Consent outcome: not-required (default), obtained (in an earlier run), required (form, user "
             "agrees), declined, form-error, update-error; reset forgets the decision kept in the data "
             "directory (repeatable: --consent reset --consent required asks again)",
     .repeatable = true,
     .parse = [](std::string_view t, GameSettings& s) -> Error {
         s.ads.consent.emplace_back(t);
         return std::nullopt;
     },
     .word = "consent",
     .write =
         [](const GameSettings& s, std::string& out) {
             // With --consent reset --consent required the list holds both words but the header
             // gets the single line "consent required".
             for (const std::string& c : s.ads.consent)
                 if (c != "reset") out += "consent " + c + "\n";
         },
     .read = readConsentLine},
    {.flag = "--ads-init-fails",
     .help = "The ads SDK reports that initialisation failed",
     .parse = [](std::string_view, GameSettings& s) -> Error {
         s.ads.initFails = true;
         return std::nullopt;
     },
     .word = "ads-init-fails",
     .write =
         [](const GameSettings& s, std::string& out) {
             if (s.ads.initFails) out += "ads-init-fails\n";
         }},
    {.flag = "--ads-test-mode",
     .valueName = "BOOL",
     .help = "Use the ads SDK's test units (default true)",
     .parse = [](std::string_view t, GameSettings& s) { return options::parseYesNo(t, s.ads.testMode); },
     .word = "ads-test-mode",
     .write =
         [](const GameSettings& s, std::string& out) {
             // Only the value that differs from the default is written, so a header without this
             // line means true.
             if (!s.ads.testMode) out += "ads-test-mode false\n";
         }},
    // Up to a terabyte, far past any phone, so that the megabytes always fit the engine's numbers.
    {.flag = "--device-ram",
     .valueName = "MB",
     .help = "The device's memory size in megabytes, 1 to 1048576 (default 4096)",
     .parse = [](std::string_view t,
                 GameSettings& s) { return options::parseWholeNumber(t, 1, 1 << 20, s.ads.deviceRamMB); },
     .word = "device-ram",
     .write = [](const GameSettings& s,
                 std::string& out) { out += "device-ram " + std::to_string(s.ads.deviceRamMB) + "\n"; }},
    {.flag = "--analytics-deps",
     .valueName = "STATUS",
     .help = "Analytics dependency check result: available (default), disabled, invalid, missing, "
             "permission, update-required, updating, other",
     .parse = [](std::string_view t, GameSettings& s) -> Error {
         s.ads.analyticsDependencies = std::string(t);
         return std::nullopt;
     },
     .word = "analytics-deps",
     .write = [](const GameSettings& s,
                 std::string& out) { out += "analytics-deps " + s.ads.analyticsDependencies + "\n"; },
     .read = readDependenciesLine},
    {.flag = "--ad-events-thread",
     .help = "The ads SDK raises its events from its own thread at moments of its choosing; only the game's "
             "main-thread setting brings them back to the main thread",
     .parse = [](std::string_view, GameSettings& s) -> Error {
         // The row has neither word nor writer, so headerOption cannot find it and
         // writeGameOptions passes over it; unrecordableOption is what reports it.
         s.ads.adEventsThread = true;
         return std::nullopt;
     },
     .unrecordable = "the ads SDK's events off the main thread (--ad-events-thread) arrive at moments no "
                     "recording can replay; record without it"},
    {.flag = "--pause-behind-ads",
     .help = "Pause the game behind full-screen ads, as an iPhone does when the game asks the ads SDK to (on "
             "Android, the game's own platform, the setting is not honoured and the game runs on)",
     .parse = [](std::string_view, GameSettings& s) -> Error {
         s.ads.pauseBehindAds = true;
         return std::nullopt;
     },
     .word = "pause-behind-ads",
     .write =
         [](const GameSettings& s, std::string& out) {
             // Written only when set, like the other flags that a header can carry.
             if (s.ads.pauseBehindAds) out += "pause-behind-ads\n";
         }},
    {.flag = "--privacy-url",
     .valueName = "URL",
     .help = "Address of the privacy policy",
     .parse = [](std::string_view t, GameSettings& s) -> Error {
         // Both privacy pages are set together because the header's "pages" line has a single slot
         // for them; setting them apart would lose one in a recording.
         s.pages.menuPrivacyPolicy = s.pages.splashPrivacyPolicy = std::string(t);
         return std::nullopt;
     },
     .shownDefault = [](const GameSettings& s) { return s.pages.menuPrivacyPolicy; },
     .word = "pages",
     .write = writePages,
     .read = readPages},
    {.flag = "--store-url",
     .valueName = "URL",
     .help = "The store's app-details address; the game's identifier is added as its id parameter",
     .parse = [](std::string_view t, GameSettings& s) -> Error {
         // This row shares the word "pages" but has no writer or reader, as --privacy-url writes
         // and reads all three addresses. It must stay below that row: headerOption returns the
         // first match, and this row would take the whole JSON array as the store's address.
         s.pages.storeAppDetails = std::string(t);
         return std::nullopt;
     },
     .shownDefault = [](const GameSettings& s) { return s.pages.storeAppDetails; },
     .word = "pages"},
    {.flag = "--developer-url",
     .valueName = "URL",
     .help = "Address of the developer's store page",
     .parse = [](std::string_view t, GameSettings& s) -> Error {
         s.pages.developerPage = std::string(t);
         return std::nullopt;
     },
     .shownDefault = [](const GameSettings& s) { return s.pages.developerPage; },
     .word = "pages"},
    {.flag = "--open-urls",
     .help = "Open the outside pages in the system's browser (by default they are only logged)",
     .parse = [](std::string_view, GameSettings& s) -> Error {
         // Like --ad-events-thread, a row without a word: the header says nothing of it, and the
         // reason below goes to whoever asks for a recording.
         s.openUrls = true;
         return std::nullopt;
     },
     .unrecordable =
         "pages opened in the browser (--open-urls) are outside the game, and a replay opens none; "
         "record without it"},
}};

}  // namespace

// The span views a table that lives as long as the program, so callers may keep pointers to its
// rows.
std::span<const GameOption> gameOptions() {
    return kGameOptions;
}

// Nothing is read here: the callbacks run when the app parses, and they hold a reference to the
// settings, which must therefore outlive that parse.
void addGameOptions(CLI::App& app, GameSettings& settings) {
    // Grouped in the help, so that a reader sees which options a replay takes from its recording instead.
    const std::string group =
        "Game options (they decide what the run is; a recording's header sets them, so "
        "a replay refuses them)";
    // The callbacks below capture the row by reference, which holds after the loop because the
    // reference is bound to the static table's element, not to a copy.
    for (const GameOption& o : kGameOptions) {
        const std::string name(o.flag);
        const std::string help(o.help);
        // An empty valueName is what marks a flag; giving such a row a name would make it demand a
        // value.
        if (o.valueName.empty()) {
            // The parser's result is dropped, which loses nothing because every flag row returns
            // no error. A flag row that can refuse would need the same throw as the valued options
            // below.
            app.add_flag_callback(
                   name, [&o, &settings] { o.parse({}, settings); }, help)
                ->group(group);
            continue;
        }
        // The value goes through the row's parser, so that a bad one is refused as "--seed: expected ...".
        const auto read = [&o, &settings, name](const std::string& text) {
            // Throwing is how a callback makes the whole parse fail. The name is captured by copy,
            // since the loop's own string is gone by the time this runs.
            if (auto error = o.parse(text, settings)) throw CLI::ValidationError(name, *error);
        };
        // A repeatable option collects its values into a vector and handles them in one call; a
        // plain one takes a single string, and giving it twice is an error.
        CLI::Option* option = o.repeatable ? app.add_option_function<std::vector<std::string>>(
                                                 name,
                                                 [read](const std::vector<std::string>& values) {
                                                     // Values go in one at a time in the order given, so
                                                     // those before a bad one are already in the settings
                                                     // when it throws.
                                                     for (const std::string& v : values)
                                                         read(v);
                                                 },
                                                 help)
                                           : app.add_option_function<std::string>(name, read, help);
        option->type_name(std::string(o.valueName))->group(group);
        // Affects the help text only. The default is taken from the settings as they stand at
        // registration, so they must hold their defaults by then.
        if (o.shownDefault) option->default_str(o.shownDefault(settings));
    }
}

// First means first in the table, not on the command line: for "--consent declined --seed 7" it
// returns the --seed row. The app must have been through addGameOptions, because counting an
// option it does not know throws.
const GameOption* givenGameOption(const CLI::App& app) {
    for (const GameOption& o : kGameOptions)
        if (app.count(std::string(o.flag)) > 0) return &o;
    return nullptr;
}

// Same walk and same needs as givenGameOption, limited to rows that state a reason. With both such
// options given, --ad-events-thread is returned, being the earlier row.
const GameOption* unrecordableOption(const CLI::App& app) {
    for (const GameOption& o : kGameOptions)
        if (!o.unrecordable.empty() && app.count(std::string(o.flag)) > 0) return &o;
    return nullptr;
}

const GameOption* headerOption(std::string_view word) {
    // The test for an empty word matters because rows without one hold an empty string: a blank
    // would otherwise match --ad-events-thread and be read as that flag.
    for (const GameOption& o : kGameOptions)
        if (!word.empty() && o.word == word) return &o;
    return nullptr;
}

std::optional<std::string> readHeaderValue(const GameOption& option, std::string_view text,
                                           GameSettings& settings) {
    // "seed 42" has no reader of its own and goes to the command line's parser with "42", while an
    // "ad" line goes to the stricter readAdLine. Each row must have a parse, as this falls back on
    // it unchecked.
    return (option.read ? option.read : option.parse)(text, settings);
}

// Appends to whatever the header already holds. Rows without a writer are skipped, which keeps the
// shared "pages" line from appearing three times.
void writeGameOptions(const GameSettings& settings, std::string& header) {
    for (const GameOption& o : kGameOptions)
        if (o.write) o.write(settings, header);
}

std::string headerText(std::string_view text) {
    // Escapes after quoting, not before: quoting would double the backslash of an escape already
    // put in, and the reader would get the six characters instead of '#'.
    std::string out;
    for (const char c : prefs_format::quote(text)) {
        if (c == '#')
            out += "\\u0023";
        else
            out += c;
    }
    return out;
}

}  // namespace hunt::app

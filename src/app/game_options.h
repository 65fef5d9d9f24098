#pragma once
// The game's options: the command-line options that decide what a run of the game is (its seed, its clock,
// the ads, the consent, the analytics check, the device, the outside pages), and so what a recording's
// header carries.
//
// One table holds each of them once: its flag and help, how its value is read, the word of its line in a
// recording's header, and how that line is written and read back. The command line, the header's writer and
// reader and the replay's refusals all walk the table, so a new game option is one row (and the field it
// sets in GameSettings): nothing else has to remember it, and a replay cannot silently differ from the run
// it recorded for want of one.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/ad_services.h"
#include "menus/outside_pages.h"

namespace hunt::app {

// What the game options set: everything that makes one run of the game the run it is, given the same data
// directory. A recording's header holds all of it but `openUrls` and the ads SDK's thread, which no
// recording can replay.
struct GameSettings {
    std::uint32_t seed = 1;
    bool realtime = false;
    bool openUrls = false;
    AdsOptions ads;  // its analytics output and schedule file are the run's own, not the game's
    OutsidePages pages;
};

struct GameOption {
    // Reads a value into the settings (for a flag, which takes none, it notes the flag); returns why the
    // value is refused instead, in the words the options' parsers use (app/options.h).
    using Read = std::optional<std::string> (*)(std::string_view text, GameSettings& settings);
    // Appends the option's header lines ("seed 42\n"), or nothing when its value needs none.
    using Write = void (*)(const GameSettings& settings, std::string& header);

    std::string_view flag;       // "--seed"
    std::string_view valueName;  // the value's name in the help ("N"); empty for a flag
    std::string_view help;
    bool repeatable = false;  // given again, it adds a value instead of being refused
    Read parse = nullptr;
    // The value shown as the default in the help, when the help text does not say it.
    std::string (*shownDefault)(const GameSettings&) = nullptr;
    // The recording's header. `word` is the line's first word; rows that share a word share one line, which
    // the first of them writes and reads. `read` is null when the line reads as the option does.
    std::string_view word;
    Write write = nullptr;
    Read read = nullptr;
    // Why a recording cannot hold the option (then it has no word): --record refuses it with this.
    std::string_view unrecordable;
};

// Every game option, in the order of the help and of the header's lines.
std::span<const GameOption> gameOptions();

// Puts the game options on the command line, reading into `settings`.
void addGameOptions(CLI::App& app, GameSettings& settings);

// The first game option given on the command line, if any: beside a recording, whose header decides them,
// it would make another run.
const GameOption* givenGameOption(const CLI::App& app);

// The first game option given that a recording cannot hold: --record refuses it, saying why.
const GameOption* unrecordableOption(const CLI::App& app);

// The row whose header line begins with `word`, with its reader; null for a word that is no option's.
const GameOption* headerOption(std::string_view word);
// Reads a header line's value as its row says.
std::optional<std::string> readHeaderValue(const GameOption& option, std::string_view text,
                                           GameSettings& settings);

// Appends every game option's header lines, in the table's order.
void writeGameOptions(const GameSettings& settings, std::string& header);

// A text value as one JSON string, with '#' (a comment in a script) escaped.
std::string headerText(std::string_view text);

}  // namespace hunt::app

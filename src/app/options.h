#pragma once
// The parsers of the hunt command's general option values, apart from the command line so that they can be
// tested and fuzzed alone. Each takes the text as the user typed it and either stores the value and
// returns nothing, or returns why the text is refused, written for the user: what was expected, with its
// bounds, and what was given (quoted, cut short and with control characters shown as '?', so that a hostile
// value can neither flood nor drive the terminal). The caller puts the option's name in front.
//
// Numbers are plain decimal digits: no sign where none is allowed, no spaces, no '+', no hexadecimal. A
// value that is almost right is more likely a typing slip than a wish, and a seed read as 0 from "" or "x"
// would silently change the run.
//
// addParsedOption puts a parser behind a CLI11 option.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/compat.h"

namespace hunt::app::options {

// The value as the user gave it, made safe to print.
inline std::string quoted(std::string_view text) {
    constexpr std::size_t kMaxShown = 60;
    if (text.empty()) return "nothing";
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    if (text.size() > kMaxShown) out += "...";
    return out + "'";
}

// Text from a file or the user, whole, with control characters (an escape, a NUL) shown as '?', so that it
// cannot drive the terminal it is printed on.
inline std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

// A whole number from `min` to `max`, both included.
inline std::optional<std::string> parseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max,
                                                   std::int64_t& out) {
    const auto refuse = [&] {
        return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
               ", got " + quoted(text);
    };
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts a leading '-' only; a lone sign, spaces and '+' are refused with everything else,
    // and so is a '-' where no number below 0 is allowed ("-0" is no seed).
    if (text.empty() || (min >= 0 && text.front() == '-')) return refuse();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < min || value > max) return refuse();
    out = value;
    return std::nullopt;
}

template <class Int>
std::optional<std::string> parseWholeNumber(std::string_view text, Int min, Int max, Int& out) {
    std::int64_t value = 0;
    if (auto error =
            parseWholeNumber(text, static_cast<std::int64_t>(min), static_cast<std::int64_t>(max), value))
        return error;
    out = static_cast<Int>(value);
    return std::nullopt;
}

// --seed: any 32-bit unsigned number, the random generator's whole range.
inline std::optional<std::string> parseSeed(std::string_view text, std::uint32_t& out) {
    return parseWholeNumber<std::uint32_t>(text, 0, UINT32_MAX, out);
}

// A number of seconds from 0 to `max`, both included, in plain decimal ("41.2"): --until.
inline std::optional<std::string> parseSeconds(std::string_view text, double max, double& out) {
    const auto refuse = [&] {
        char bound[32];
        std::snprintf(bound, sizeof bound, "%g", max);
        return "expected a number of seconds from 0 to " + std::string(bound) + ", got " + quoted(text);
    };
    double value = 0.0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '-') return refuse();
    const auto [ptr, ec] = compat::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc{} || ptr != end || !(value >= 0.0 && value <= max)) return refuse();
    out = value;
    return std::nullopt;
}

// --data-dir: any path but an empty one, which would otherwise fall back to the user's own data directory
// without a word. Whether the directory can be used is the store's to find out and report.
inline std::optional<std::string> parseDataDir(std::string_view text, std::filesystem::path& out) {
    if (text.empty()) return std::string("expected a directory, got nothing");
    out = std::filesystem::path(text);
    return std::nullopt;
}

// A yes-or-no value, in the words people write for it.
inline std::optional<std::string> parseYesNo(std::string_view text, bool& out) {
    for (const char* yes : {"1", "yes", "true", "on"}) {
        if (text == yes) {
            out = true;
            return std::nullopt;
        }
    }
    for (const char* no : {"0", "no", "false", "off"}) {
        if (text == no) {
            out = false;
            return std::nullopt;
        }
    }
    return "expected yes or no (also true/false, on/off, 1/0), got " + quoted(text);
}

// Adds an option whose value goes through `parse` (a call of one of the parsers above, bound to where the
// value goes), so that a bad value is refused as "--seed: expected ..." instead of CLI11's own wording.
template <class Parse>
CLI::Option* addParsedOption(CLI::App& app, const std::string& name, Parse parse, const std::string& help) {
    return app.add_option_function<std::string>(
        name,
        [name, parse](const std::string& text) {
            if (auto error = parse(text)) throw CLI::ValidationError(name, *error);
        },
        help);
}

}  // namespace hunt::app::options

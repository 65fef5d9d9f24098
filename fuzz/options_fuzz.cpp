// The general option parsers: the first byte picks a parser, the rest is the value as typed. Each either
// accepts, with a value that the text really says and that lies within its bounds, or refuses with a short,
// printable message; never anything else.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/options.h"

namespace {

namespace options = hunt::app::options;

// Prints the input's length, not its bytes, then aborts, so the fuzzer stops on this input as a
// crash.
[[noreturn]] void fail(const char* why, std::string_view text) {
    std::fprintf(stderr, "options: %s (input of %zu bytes)\n", why, text.size());
    std::abort();
}

// Needs an error that holds a value: callers come here only after testing it. The limit of 200
// counts bytes, not characters.
void checkRefusal(const std::optional<std::string>& error, std::string_view text) {
    if (error->empty()) fail("a refusal without a message", text);
    if (error->size() > 200) fail("a refusal too long to read", text);
    for (const char c : *error) {
        // Without the cast, a byte such as 0xC3 would be negative where char is signed, and would
        // count as a control character.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fail("a control character in a refusal", text);
    }
}

// The digits of a whole number as they must read for it to be accepted: an optional '-', then digits.
bool plainDecimal(std::string_view text) {
    // One sign at most is dropped, so "-12" passes, while "-", "--1" and "+1" fail.
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

template <class Int>
void checkWholeNumber(std::string_view text, Int min, Int max) {
    Int value = 0;
    const auto error = options::parseWholeNumber(text, min, max, value);
    if (error) {
        checkRefusal(error, text);
        return;
    }
    // This has to come before stoll, which skips leading spaces, takes a '+' and stops at the
    // first stray character: "12x" would read as 12.
    if (!plainDecimal(text)) fail("accepted a number that is not plain decimal digits", text);
    if (value < min || value > max) fail("accepted a number out of its bounds", text);
    if (std::stoll(std::string(text)) != static_cast<long long>(value)) fail("read another number", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // With no first byte there is no parser to pick, and size - 1 would wrap around.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0: {
            std::uint32_t seed = 0;
            const auto error = options::parseSeed(text, seed);
            if (error) {
                checkRefusal(error, text);
                break;
            }
            // plainDecimal lets a '-' through, and stoull would turn "-1" into a huge number
            // instead of failing.
            if (!plainDecimal(text) || text.starts_with('-'))
                fail("accepted a seed that is not digits", text);
            // Compared in at least 64 bits, so 4294967296 accepted as seed 0 is caught.
            if (std::stoull(std::string(text)) != seed) fail("read another seed", text);
            break;
        }
        case 1: checkWholeNumber<int>(text, 1, 1 << 20); break;
        // No value can fall outside these bounds, so the digits and the reread number do the
        // checking here.
        case 2: checkWholeNumber<std::int64_t>(text, INT64_MIN, INT64_MAX); break;
        case 3: {
            std::filesystem::path dir;
            const auto error = options::parseDataDir(text, dir);
            // Checks both directions: empty text must be refused, and other text must be accepted.
            if (error.has_value() != text.empty()) fail("refused a directory other than the empty one", text);
            if (error) {
                checkRefusal(error, text);
                break;
            }
            if (dir.string() != text) fail("changed the directory's path", text);
            break;
        }
        case 4: {
            bool value = false;
            const auto error = options::parseYesNo(text, value);
            if (error) {
                checkRefusal(error, text);
                break;
            }
            const bool yes = text == "1" || text == "yes" || text == "true" || text == "on";
            const bool no = text == "0" || text == "no" || text == "false" || text == "off";
            // Text on neither list, such as "YES", makes both halves fail, so accepting it aborts
            // whatever the value.
            if (!(yes && value) && !(no && !value)) fail("read another yes or no", text);
            break;
        }
    }
    return 0;
}

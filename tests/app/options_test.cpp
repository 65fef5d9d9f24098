// The general option parsers: what each accepts, and the words it refuses the rest with.

#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace hunt::app {
namespace {

// Each parser gives back an empty optional when it accepts the text and writes the value through
// its reference argument; otherwise it gives back the refusal's wording. The tests preset that
// argument, so a missing write or an unwanted one shows.
TEST(Options, SeedTakesEveryThirtyTwoBitNumberAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // 4294967295 is the largest 32-bit value and one more is refused; the twenty-digit case would
    // overflow 64 bits too. Leading zeros stay decimal, while signs, spaces, hex and exponents are
    // refused, even where the number itself would fit.
    const Case cases[] = {
        {"0", 0u},
        {"7", 7u},
        {"4294967295", 4294967295u},
        {"007", 7u},
        {"", {}},
        {"-1", {}},
        {"4294967296", {}},
        {"99999999999999999999", {}},
        {"+5", {}},
        {" 5", {}},
        {"5 ", {}},
        {"0x10", {}},
        {"5e3", {}},
        {"abc", {}},
        {"-", {}},
        {"-0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // No accepted case equals 123, so success without a write would fail as well.
        std::uint32_t seed = 123;
        const auto error = options::parseSeed(c.text, seed);
        if (c.value) {
            EXPECT_FALSE(error) << *error;
            EXPECT_EQ(seed, *c.value);
        } else {
            ASSERT_TRUE(error);
            EXPECT_EQ(seed, 123u);  // untouched
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix check; the quoted value after it differs by case.
            EXPECT_EQ(error->rfind("expected a whole number from 0 to 4294967295, got ", 0), 0u) << *error;
        }
    }
}

TEST(Options, RefusalsQuoteTheValueSafelyAndShortly) {
    int ram = 0;
    EXPECT_EQ(options::parseWholeNumber("0", 1, 1 << 20, ram),
              "expected a whole number from 1 to 1048576, got '0'");
    EXPECT_EQ(options::parseWholeNumber("", 1, 9, ram), "expected a whole number from 1 to 9, got nothing");
    // Control characters cannot reach the terminal, and a long value is cut.
    EXPECT_EQ(options::quoted("a\x1b[2Jb\n"), "'a?[2Jb?'");
    // The cut keeps 60 characters, and the dots go inside the closing quote.
    EXPECT_EQ(options::quoted(std::string(100, 'x')), "'" + std::string(60, 'x') + "...'");
}

TEST(Options, DataDirMayBeAnyPathButAnEmptyOne) {
    std::filesystem::path dir = "unchanged";
    EXPECT_EQ(options::parseDataDir("", dir), "expected a directory, got nothing");
    EXPECT_EQ(dir, "unchanged");
    EXPECT_FALSE(options::parseDataDir("/tmp/hunt data", dir));
    EXPECT_EQ(dir, "/tmp/hunt data");
}

TEST(Options, YesNoTakesTheUsualWords) {
    for (const char* yes : {"1", "yes", "true", "on"}) {
        // Starts as the opposite of the expected answer, so only a real write passes.
        bool b = false;
        EXPECT_FALSE(options::parseYesNo(yes, b)) << yes;
        EXPECT_TRUE(b) << yes;
    }
    for (const char* no : {"0", "no", "false", "off"}) {
        bool b = true;
        EXPECT_FALSE(options::parseYesNo(no, b)) << no;
        EXPECT_FALSE(b) << no;
    }
    bool b = true;
    EXPECT_EQ(options::parseYesNo("maybe", b),
              "expected yes or no (also true/false, on/off, 1/0), got 'maybe'");
    // Empty text is no answer, and the words match in lower case only.
    EXPECT_TRUE(options::parseYesNo("", b));
    EXPECT_TRUE(options::parseYesNo("YES", b));
    EXPECT_TRUE(b);
}

}  // namespace
}  // namespace hunt::app

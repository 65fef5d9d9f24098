/*
 * Checks the fallback number writer and reader in compat::fallback in two ways. Values written as
 * text must read back to the same bits, and where the standard library offers floating-point
 * to_chars and from_chars, the fallback must give the same text, value, error and stopping point.
 * That comparison is chosen at compile time by the library's feature macro; without it, the round
 * trips and the fixed expectations closing each test still run. Two small helpers wrap the
 * pointer-based calls so that the tests can work with strings and counts.
 */
#include "platform/compat.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hunt {
namespace {

// Writes a value and returns exactly the characters produced. The string is built from the
// returned end pointer because to_chars adds no terminating null. The shortest form of a double
// takes at most 24 characters, as in -1.7976931348623157e+308, so 64 leaves room.
template <class F>
std::string fallbackText(F v) {
    char buf[64];
    const auto [ptr, ec] = compat::fallback::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc{});
    return std::string(buf, ptr);
}

// Reads a number from the start of the text, returns it, and reports through the references how
// many characters were consumed and the error code. Trailing text is not an error here; callers
// see it as a count smaller than the text's size.
template <class F>
F fallbackRead(const std::string& text, std::size_t& used, std::errc& ec,
               std::chars_format fmt = std::chars_format::general) {
    // A marker that both float and double hold exactly. A failed parse leaves its output
    // untouched, so getting -12345 back shows that nothing was stored.
    F v = F(-12345);
    const auto r = compat::fallback::from_chars(text.data(), text.data() + text.size(), v, fmt);
    used = static_cast<std::size_t>(r.ptr - text.data());
    ec = r.ec;
    return v;
}

// The awkward doubles: powers of two whose neighbours are unevenly spaced, the ends of the range,
// subnormals, ties between fixed and scientific, and the numbers the game itself writes.
const std::vector<double> kDoubles = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      0.1,
                                      0.2,
                                      0.3,
                                      1.0 / 3.0,
                                      2.5,
                                      100.0,
                                      1e21,
                                      1e22,
                                      1e23,
                                      123456789.0,
                                      1e-5,
                                      1.5e-7,
                                      5e-324,
                                      2.2250738585072014e-308,
                                      DBL_MAX,
                                      DBL_MIN,
                                      9007199254740993.0,
                                      0.000123,
                                      1234567.0,
                                      1e15,
                                      1e16,
                                      1e17,
                                      4.35,
                                      0.016666666666666666,
                                      60.0,
                                      1e100,
                                      9.5367431640625e-07,
                                      1.7976931348623157e308,
                                      8.41e21,
                                      std::ldexp(1.0, 100),
                                      std::ldexp(1.0, -1000),
                                      std::ldexp(1.0, 1023),
                                      0.30000000000000004};

TEST(Compat, FallbackWritesWhatTheStandardWrites) {
    // The fixed seed gives the same bit patterns on each run, so a failure among them can be
    // reproduced.
    std::mt19937_64 gen(20);
    std::vector<double> doubles = kDoubles;
    // 16777217 is one past 2^24 and has no float of its own, so it is stored as 16777216; 1e-45f
    // becomes the smallest subnormal.
    std::vector<float> floats = {0.f,        -0.f,    0.1f,  1.f / 3.f, FLT_MAX, FLT_MIN, 1e-45f,
                                 16777217.f, 3.4e38f, 1e10f, 1e-10f,    0.75f,   7.0e-3f};
    for (int i = 0; i < 5000; ++i) {
        // Raw bits spread the samples over the whole exponent range, which a uniform distribution
        // would hardly touch. Patterns that form an infinity or a NaN are dropped, since their
        // spellings are checked separately below.
        const std::uint64_t bits = gen();
        const double d = compat::bit_cast<double>(bits);
        if (std::isfinite(d)) doubles.push_back(d);
        const float f = compat::bit_cast<float>(static_cast<std::uint32_t>(bits >> 32));
        if (std::isfinite(f)) floats.push_back(f);
        // Numbers of the size a game writes: seconds, coordinates, slider values.
        doubles.push_back(std::uniform_real_distribution<double>(-1000.0, 1000.0)(gen));
        floats.push_back(std::uniform_real_distribution<float>(0.f, 1.f)(gen));
    }
    for (const double d : doubles) {
        SCOPED_TRACE(d);
        const std::string text = fallbackText(d);
        std::size_t used = 0;
        std::errc ec{};
        const double back = fallbackRead<double>(text, used, ec);
        ASSERT_EQ(ec, std::errc{}) << text;
        ASSERT_EQ(used, text.size()) << text;
        // Bits are compared instead of values because -0.0 == 0.0 holds, which would hide a lost
        // sign.
        ASSERT_EQ(compat::bit_cast<std::uint64_t>(back), compat::bit_cast<std::uint64_t>(d)) << text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        char buf[64];
        const auto [ptr, e] = std::to_chars(buf, buf + sizeof buf, d);
        // The text must match character for character, including the choice between fixed and
        // scientific form.
        ASSERT_EQ(text, std::string(buf, ptr));
#endif
    }
    for (const float f : floats) {
        SCOPED_TRACE(f);
        // Floats need their own pass because the shortest text depends on the type: 0.1f is "0.1"
        // as a float, but 0.10000000149011612 once widened to double.
        const std::string text = fallbackText(f);
        std::size_t used = 0;
        std::errc ec{};
        const float back = fallbackRead<float>(text, used, ec);
        ASSERT_EQ(ec, std::errc{}) << text;
        ASSERT_EQ(compat::bit_cast<std::uint32_t>(back), compat::bit_cast<std::uint32_t>(f)) << text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        char buf[64];
        const auto [ptr, e] = std::to_chars(buf, buf + sizeof buf, f);
        ASSERT_EQ(text, std::string(buf, ptr));
#endif
    }
    EXPECT_EQ(fallbackText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(fallbackText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(fallbackText(std::numeric_limits<double>::quiet_NaN()), "nan");
    // "0.125" needs five characters, so three are too few and the writer must report that without
    // running past the end.
    char small[3];
    EXPECT_EQ(compat::fallback::to_chars(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
}

TEST(Compat, FallbackReadsWhatTheStandardReads) {
    struct Case {
        const char* text;
        std::chars_format fmt;
    };
    const auto general = std::chars_format::general;
    const auto fixed = std::chars_format::fixed;
    // Many of these stop partway or fail. "1e" and "1e+" read as 1 with the unfinished exponent
    // left over, "1e-2x" uses five characters, "0x10" reads as 0 and stops at the x, and a leading
    // plus or space is refused.
    const Case cases[] = {
        {"1", general},       {"-2.5", general},      {"41.2", fixed},     {"1e3", general},
        {"1e3", fixed},       {"1e", general},        {"1e+", general},    {"1e-2x", general},
        {".5", general},      {"5.", general},        {".", general},      {"-", general},
        {"+1", general},      {" 1", general},        {"", general},       {"0x10", general},
        {"inf", general},     {"-Infinity", general}, {"nan", general},    {"NaN(1)", general},
        {"infx", general},    {"1e400", general},     {"-1e400", general}, {"1e-400", general},
        {"12abc", general},   {"007", general},       {"1.5E-3", general}, {"3600", general},
        {"0.0000001", fixed}, {"e5", general},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        std::size_t used = 0;
        std::errc ec{};
        const double v = fallbackRead<double>(text, used, ec, c.fmt);
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        // Starts from the same marker as fallbackRead, so the two values also agree when neither
        // parser stores anything.
        double expected = -12345.0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), expected, c.fmt);
        EXPECT_EQ(ec, r.ec);
        EXPECT_EQ(used, static_cast<std::size_t>(r.ptr - text.data()));
        // NaN is unequal even to itself, so it has to be tested for by kind.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(v));
        else
            EXPECT_EQ(v, expected);
#else
        (void)v;
        (void)used;
#endif
    }
    // What the game relies on, on every build.
    std::size_t used = 0;
    std::errc ec{};
    EXPECT_EQ(fallbackRead<double>("41.2", used, ec, fixed), 41.2);
    // The marker coming back shows that a refused leading plus leaves the caller's variable as it
    // was.
    EXPECT_EQ(fallbackRead<double>("+1", used, ec), -12345.0);
    EXPECT_EQ(ec, std::errc::invalid_argument);
    // Fixed format knows no exponent, so "1e3" gives 1 and stops at the e after one character.
    EXPECT_EQ(fallbackRead<double>("1e3", used, ec, fixed), 1.0);
    EXPECT_EQ(used, 1u);
    // Only the error code is checked for an overflowing number; the returned value is ignored.
    fallbackRead<double>("1e400", used, ec);
    EXPECT_EQ(ec, std::errc::result_out_of_range);
}

}  // namespace
}  // namespace hunt

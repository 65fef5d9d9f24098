/*
 * Converts float and double to their shortest round-trip text and back, using printf and strtod
 * but returning the standard to_chars and from_chars results. Writing searches for the fewest
 * digits that read back as the value, lays them out in fixed and scientific form and copies the
 * shorter. Reading scans the grammar itself and hands only the matched characters to the C
 * library. Both directions need a numeric locale whose decimal point is '.'.
 */
#include "platform/compat.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace hunt::compat::fallback {

namespace {

// A float goes through strtof, because reading a double and narrowing it rounds twice and can land
// on a neighbouring float.
template <class F>
F readBack(const char* text) {
    if constexpr (std::is_same_v<F, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// `digits` (no leading zero) times 10 to the power of `exponent` minus the digits after the first.
std::string scientificText(const std::string& digits, int exponent) {
    std::string s(1, digits[0]);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char e[16];
    // The exponent has a sign and at least two digits: digits 125 with exponent 2 give 1.25e+02.
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return s + e;
}

// Places the point by the exponent of the first digit. For digits 125, exponent -2 gives 0.0125,
// exponent 4 gives 12500 and exponent 1 gives 12.5.
std::string fixedText(const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    if (n <= exponent + 1) return digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
    return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
}

// The shortest decimal digits that read back as `value` (positive, finite), as digits and the exponent of
// the first one. printf rounds correctly; where the correctly rounded digits at some length miss, a
// neighbour of the same length may still read back, and the shortest of those is what the standard asks.
template <class F>
void shortestDigits(F value, std::string& digits, int& exponent) {
    // 9 significant digits identify any float and 17 any double, so the last length can be
    // accepted without searching its neighbours.
    constexpr int kMost = std::is_same_v<F, float> ? 9 : 17;
    for (int length = 1; length <= kMost; ++length) {
        char text[64];
        // %e prints one digit before the point, so the precision is one less than the length.
        std::snprintf(text, sizeof text, "%.*e", length - 1, static_cast<double>(value));
        std::string d;
        const char* p = text;
        for (; *p != 'e'; ++p) {
            if (*p != '.') d += *p;
        }
        const int e = std::atoi(p + 1);
        const auto reads = [&](const std::string& ds, int ex) {
            return readBack<F>(scientificText(ds, ex).c_str()) == value;
        };
        // No trailing zeros to strip here: digits ending in zero would have read back at a shorter
        // length.
        if (reads(d, e)) {
            digits = d;
            exponent = e;
            return;
        }
        if (length == kMost) {
            digits = d;
            exponent = e;
            return;
        }
        // The neighbours one unit in the last place away, nearest first (they are equally near).
        const std::uint64_t n = std::stoull(d);
        // At most 16 digits get here, so n + 1 fits in 64 bits. For d = 1 the lower neighbour is
        // 0, which the leading-zero test below skips.
        for (const std::uint64_t m : {n - 1, n + 1}) {
            std::string md = std::to_string(m);
            int me = e;
            if (md.size() > d.size()) {  // 99 + 1 = 100: one more power of ten, the same length
                md.pop_back();
                ++me;
            } else if (md.size() < d.size() || md[0] == '0') {
                continue;  // 10 - 1 = 9 is a shorter number, tried already
            }
            if (reads(md, me)) {
                // The exponent belongs to the first digit, so dropping zeros from the end leaves
                // it unchanged.
                while (md.size() > 1 && md.back() == '0')
                    md.pop_back();
                digits = md;
                exponent = me;
                return;
            }
        }
    }
}

// Handles NaN, infinities and zeros first, since shortestDigits needs a positive finite value.
// Signs of NaN and zero come from signbit, as comparisons cannot show them.
template <class F>
std::to_chars_result shortest(char* first, char* last, F value) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        std::string digits;
        int exponent = 0;
        shortestDigits(std::fabs(value), digits, exponent);
        std::string fixed = fixedText(digits, exponent);
        // A whole number past its significant digits: the exact digits are as short as the zeros, and the
        // standard takes the nearer of equally short texts.
        if (exponent + 1 > static_cast<int>(digits.size())) {
            // Room for the largest double, which has 309 digits. 2^60 has the shortest digits
            // 1152921504606847, and this writes 1152921504606846976 instead of padding them with
            // three zeros.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = whole;
        }
        const std::string scientific = scientificText(digits, exponent);
        // A tie goes to the fixed form: 10000 stays as it is against 1e+04, while 100000 becomes
        // 1e+05.
        text = (value < 0 ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
    }
    // Nothing is written when the text does not fit, and no terminating zero is added when it
    // does.
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

// Only `text` is folded to lower case, so `word` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
    }
    return true;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Scans before converting because strtod would also accept leading spaces, a plus sign and
// hexadecimal. `value` changes only on success; with no match the returned pointer is `first`.
template <class F>
std::from_chars_result parse(const char* first, const char* last, F& value, std::chars_format fmt) {
    const std::string_view all(first, static_cast<std::size_t>(last - first));
    std::size_t at = 0;
    const bool negative = at < all.size() && all[at] == '-';
    if (negative) ++at;
    const std::string_view rest = all.substr(at);
    if (startsWithNoCase(rest, "inf")) {
        // The longer word is tried first; "info" matches three characters and leaves the "o".
        const std::size_t n = startsWithNoCase(rest, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return {first + at + n, std::errc{}};
    }
    if (startsWithNoCase(rest, "nan")) {
        std::size_t n = 3;
        if (n < rest.size() && rest[n] == '(') {
            std::size_t close = n + 1;
            const auto nanChar = [](char c) {
                const char lower = static_cast<char>(c | 0x20);
                return digit(c) || c == '_' || (lower >= 'a' && lower <= 'z');
            };
            while (close < rest.size() && nanChar(rest[close]))
                ++close;
            // The bracketed part counts only when closed: "nan(ab1)" takes eight characters,
            // "nan(ab1" just three.
            if (close < rest.size() && rest[close] == ')') n = close + 1;
        }
        value = negative ? -std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::quiet_NaN();
        return {first + at + n, std::errc{}};
    }
    std::size_t end = at;
    std::size_t mantissaDigits = 0;
    while (end < all.size() && digit(all[end])) {
        ++end;
        ++mantissaDigits;
    }
    if (end < all.size() && all[end] == '.') {
        ++end;
        while (end < all.size() && digit(all[end])) {
            ++end;
            ++mantissaDigits;
        }
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass while "." and "-" do
    // not.
    if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
    const bool exponentAllowed = fmt != std::chars_format::fixed;
    const bool exponentRequired = fmt == std::chars_format::scientific;
    bool hasExponent = false;
    if (exponentAllowed && end < all.size() && (all[end] == 'e' || all[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < all.size() && (all[e] == '+' || all[e] == '-')) ++e;
        // The exponent is taken only if a digit follows, so "1e+" reads as 1 and stops at the 'e';
        // in scientific format it is then rejected below.
        if (e < all.size() && digit(all[e])) {
            while (e < all.size() && digit(all[e]))
                ++e;
            end = e;
            hasExponent = true;
        }
    }
    if (exponentRequired && !hasExponent) return {first, std::errc::invalid_argument};
    // The copy supplies the terminating zero strtod needs and cuts off what the format excludes:
    // "1e5" in fixed format is read as 1.
    const std::string text(all.substr(0, end));
    errno = 0;
    const F parsed = readBack<F>(text.c_str());
    // ERANGE may also accompany a tiny nonzero result, which is still usable. Only overflow to
    // infinity and underflow to zero are reported, with the pointer past the number.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {first + end, std::errc::result_out_of_range};
    value = parsed;
    return {first + end, std::errc{}};
}

}  // namespace

std::to_chars_result to_chars(char* first, char* last, double value) {
    return shortest(first, last, value);
}
// Kept apart from the double overload so that 0.1f gives 0.1; widened first, it would give
// 0.10000000149011612.
std::to_chars_result to_chars(char* first, char* last, float value) {
    return shortest(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, double& value, std::chars_format fmt) {
    return parse(first, last, value, fmt);
}
std::from_chars_result from_chars(const char* first, const char* last, float& value, std::chars_format fmt) {
    return parse(first, last, value, fmt);
}

}  // namespace hunt::compat::fallback

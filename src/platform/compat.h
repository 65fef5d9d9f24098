#pragma once
// What the standard library of the web build (libc++ 13) lacks and the native ones have: the C++20
// coroutine header (it has only the experimental one), floating-point to_chars and from_chars, and bit_cast.
// Everything here is the standard one where the library provides it; elsewhere the fallbacks below, which
// keep the standard's contract (shortest round-trip text, ties to fixed; the same accepted syntax), so a
// number is written and read back the same on every build. The fallbacks are compiled everywhere, so the
// native tests check them against the standard library.

#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>) && !defined(HUNT_EXPERIMENTAL_COROUTINES)
#include <coroutine>
#define HUNT_COROUTINE_NAMESPACE std
#else
#include <experimental/coroutine>
#define HUNT_COROUTINE_NAMESPACE std::experimental
#endif

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace hunt::compat {

namespace coro {
using HUNT_COROUTINE_NAMESPACE::coroutine_handle;
using HUNT_COROUTINE_NAMESPACE::suspend_always;
using HUNT_COROUTINE_NAMESPACE::suspend_never;
}  // namespace coro

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// The fallbacks, on every build.
namespace fallback {
// std::to_chars(first, last, value): the shortest text that reads back as `value`, fixed or scientific,
// whichever is shorter (fixed on a tie); "inf", "-inf", "nan", "-nan".
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value);
// std::from_chars(first, last, value, fmt): an optional '-', digits with an optional point, an exponent
// unless `fmt` is fixed, or inf, infinity, nan; no spaces, no '+', no hexadecimal.
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format fmt = std::chars_format::general);
std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format fmt = std::chars_format::general);
}  // namespace fallback

// The integer forms are the standard's on every build.
using std::from_chars;
using std::to_chars;
#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
using fallback::from_chars;
using fallback::to_chars;
#endif

}  // namespace hunt::compat

#include "platform/engine/random.h"

#include <cmath>
#include <cstdint>

namespace hunt {

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::seed(std::uint32_t seed) {
    engine_.seed(seed);
}

float Random::value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 rather than 2^24 makes 1 reachable. A correctly
    // rounded division gives exactly 1 for the top value, which a multiply by a rounded reciprocal need not.
    constexpr float kTop = 16777215.f;
    const auto bits = static_cast<std::uint32_t>(engine_() >> 8);
    return static_cast<float>(bits) / kTop;
}

float Random::Range(float a, float b) {
    // Worked in double, where b - a of two floats cannot overflow, with one explicitly fused step so that
    // no compiler's choice to contract or not changes the last bit. t == 1 is answered directly because
    // a + (b - a) need not come back to b when the ends differ widely in magnitude; the clamp catches the
    // final rounding to float, which could otherwise land one float outside the ends.
    const float t = value();
    if (t == 1.f) {
        return b;
    }
    const double span = static_cast<double>(b) - static_cast<double>(a);
    const auto r = static_cast<float>(std::fma(static_cast<double>(t), span, static_cast<double>(a)));
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    if (r < lo) {
        return lo;
    }
    if (r > hi) {
        return hi;
    }
    return r;
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // The span is computed unsigned so that Range(INT_MIN, INT_MAX) does not overflow. Draws in the
    // incomplete last block of `span` values are rejected, so every result is equally likely.
    const std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    do {
        draw = engine_();
    } while (draw >= limit);
    // Unsigned to signed wraps modulo 2^32 in C++20, which maps a + offset back into [a, b).
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(draw % span));
}

glm::vec2 Random::insideUnitCircle() {
    // Rejection from the enclosing square rather than a radius and an angle: it needs no sine or cosine,
    // whose last bits vary between maths libraries and would break determinism across machines.
    for (;;) {
        const glm::vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        // Squares of floats are exact in double, so the test cannot flip with contraction either.
        const double x = p.x;
        const double y = p.y;
        if (x * x + y * y <= 1.0) {
            return p;
        }
    }
}

glm::vec3 Random::insideUnitSphere() {
    // Rejection from the enclosing cube, for the same reason as the circle: no trigonometry, no cube roots.
    for (;;) {
        const glm::vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        const double x = p.x;
        const double y = p.y;
        const double z = p.z;
        if (x * x + y * y + z * z <= 1.0) {
            return p;
        }
    }
}

}  // namespace hunt

/*
 * Pins down what a seeded generator promises: what a seed fixes, which ends a range includes and
 * how evenly the draws fall. Reproducibility is checked by running two equally seeded generators
 * in step and comparing them exactly, so both must make the same calls in the same order. Ranges
 * and spreads are checked by drawing many values from fixed seeds, so the outcome does not vary
 * from run to run. Float ranges include both ends, while integer ranges leave out the upper one.
 */
#include "platform/engine/random.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hunt {
namespace {

// One draw of every kind, so a sequence comparison covers them all.
struct Draws {
    float range;
    int intRange;
    float value;
    glm::vec2 disc;
};

// The order of the four calls matters: each advances the generator, so both sides must draw in the
// same order for equal seeds to give equal results.
Draws drawAll(Random& random) {
    Draws d{};
    d.range = random.Range(-3.f, 8.f);
    d.intRange = random.Range(0, 100);
    d.value = random.value();
    d.disc = random.insideUnitCircle();
    return d;
}

// Floats are compared exactly, since a replay needs the same numbers and not merely close ones. A
// failed ASSERT leaves only this helper, so the caller's SCOPED_TRACE and the step number tell
// which case broke and where.
void expectSameSequence(Random& a, Random& b, int steps) {
    for (int i = 0; i < steps; ++i) {
        const Draws x = drawAll(a);
        const Draws y = drawAll(b);
        ASSERT_EQ(x.range, y.range) << "step " << i;
        ASSERT_EQ(x.intRange, y.intRange) << "step " << i;
        ASSERT_EQ(x.value, y.value) << "step " << i;
        ASSERT_EQ(x.disc.x, y.disc.x) << "step " << i;
        ASSERT_EQ(x.disc.y, y.disc.y) << "step " << i;
    }
}

TEST(RandomTest, ASeedDeterminesTheWholeSequence) {
    {
        SCOPED_TRACE("two generators with one seed");
        Random a(7);
        Random b(7);
        expectSameSequence(a, b, 1000);
    }
    {
        SCOPED_TRACE("reseeding restarts the sequence");
        Random fresh(7);
        Random reused(99);
        // Moves the generator away from its starting state, so the comparison below fails if
        // seed() leaves anything of the old state behind.
        for (int i = 0; i < 10; ++i) {
            drawAll(reused);
        }
        reused.seed(7);
        expectSameSequence(fresh, reused, 1000);
    }
    {
        SCOPED_TRACE("the default seed is 1");
        Random byDefault;
        Random one(1);
        expectSameSequence(byDefault, one, 100);
    }
    {
        SCOPED_TRACE("another seed, another sequence");
        Random a(7);
        Random b(8);
        int differences = 0;
        for (int i = 0; i < 100; ++i) {
            // Adds one per unequal pair. Two unrelated draws from 1000 values agree about once in
            // 1000, so 100 pairs should give close to 100 differences and the bound of 90 leaves
            // ample room.
            differences += a.Range(0, 1000) != b.Range(0, 1000) ? 1 : 0;
        }
        EXPECT_GT(differences, 90);
    }
}

// Recorded runs and bug reports replay by seed, so the numbers for a seed must never change with the
// compiler, the standard library or a refactoring. These were recorded once; a change here breaks replays.
TEST(RandomTest, SeedOneGivesTheRecordedNumbers) {
    Random random(1);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) {
        ints.push_back(random.Range(0, 1000));
    }
    EXPECT_EQ(ints, (std::vector<int>{845, 139, 124, 368, 263, 313}));
    // This draw follows the six integers, so it also depends on how much state they consumed.
    EXPECT_EQ(random.Range(-10.f, 10.f), -3.95334911f);
}

TEST(RandomTest, FloatRangeStaysWithinItsEnds) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Covers ends given in reverse, a pair 60 powers of ten apart, and -kMax to kMax, whose
    // difference overflows a float to infinity.
    const std::vector<std::pair<float, float>> cases = {{0.f, 1.f},      {-5.f, 5.f},     {10.f, -10.f},
                                                        {0.1f, 0.7f},    {1e-30f, 1e30f}, {-kMax, kMax},
                                                        {kMax, kMax / 2}};
    Random random(3);
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b));
        const float lo = std::min(a, b);
        const float hi = std::max(a, b);
        for (int i = 0; i < 20000; ++i) {
            const float r = random.Range(a, b);
            // A NaN fails both comparisons, so this also catches a draw spoiled by overflow.
            ASSERT_TRUE(r >= lo && r <= hi) << r;
        }
    }
    for (int i = 0; i < 20000; ++i) {
        const float v = random.value();
        ASSERT_TRUE(v >= 0.f && v <= 1.f) << v;
    }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    // Between floats one or two steps apart every draw must be one of them, and each must turn up.
    const float one = 1.f;
    const float next = std::nextafter(one, 2.f);
    const float nextNext = std::nextafter(next, 2.f);
    const float minusHalf = -0.5f;
    const float belowMinusHalf = std::nextafter(minusHalf, -1.f);
    struct Case {
        const char* name;
        float a;
        float b;
        std::set<float> expected;
    };
    const std::vector<Case> cases = {
        {"adjacent", one, next, {one, next}},
        {"adjacent swapped", next, one, {one, next}},
        {"adjacent negative", belowMinusHalf, minusHalf, {belowMinusHalf, minusHalf}},
        {"two steps", one, nextNext, {one, next, nextNext}},
        {"single point", 3.5f, 3.5f, {3.5f}},
        {"single point at zero", 0.f, 0.f, {0.f}},
    };
    Random random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<float> seen;
        for (int i = 0; i < 1000; ++i) {
            seen.insert(random.Range(c.a, c.b));
        }
        // Set equality checks both directions: a value outside the expected ones fails, and so
        // does an expected one that 1000 draws never produced.
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(RandomTest, FloatRangeIsEvenlySpread) {
    Random random(5);
    constexpr int kDraws = 100000;
    constexpr int kBuckets = 10;
    std::vector<int> buckets(kBuckets);
    for (int i = 0; i < kDraws; ++i) {
        const float r = random.Range(2.f, 12.f);
        // The upper end 12 can be drawn and would give index 10, one past the last bucket; the
        // clamp counts it in bucket 9.
        buckets[std::min(kBuckets - 1, static_cast<int>(r - 2.f))]++;
    }
    for (int i = 0; i < kBuckets; ++i) {
        EXPECT_NEAR(buckets[i], kDraws / kBuckets, 500) << "bucket " << i;
    }
}

TEST(RandomTest, IntRangeReachesEveryValueButTheUpperEnd) {
    const std::vector<std::pair<int, int>> cases = {
        {0, 1}, {-3, 4}, {0, 10}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random random(17);
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b));
        std::map<int, int> seen;
        const int span = b - a;
        for (int i = 0; i < 200 * span; ++i) {
            seen[random.Range(a, b)]++;
        }
        // As many distinct values as the span, with a the smallest and b - 1 the largest, means
        // that each integer in between turned up. For -3 to 4 that is seven values, -3 to 3.
        ASSERT_EQ(static_cast<int>(seen.size()), span);
        EXPECT_EQ(seen.begin()->first, a);
        EXPECT_EQ(seen.rbegin()->first, b - 1);
    }
}

TEST(RandomTest, IntRangeWithNothingToChooseReturnsTheLowerEndAndDrawsNothing) {
    const std::vector<std::pair<int, int>> cases = {{5, 5}, {5, 2}, {-1, -1}, {INT_MAX, INT_MIN}, {0, -1}};
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b));
        // A new pair for each case, with the twin never making the empty call, so the comparison
        // shows whether that call consumed a draw.
        Random random(23);
        Random twin(23);
        EXPECT_EQ(random.Range(a, b), a);
        // The empty call must not shift the sequence, or replays would drift apart.
        expectSameSequence(random, twin, 10);
    }
}

TEST(RandomTest, IntRangeHasNoModuloBias) {
    // With a span of three quarters of 2^32, a plain modulo would put half of all draws in the lowest
    // third of the range; unbiased, it gets a third.
    Random random(29);
    const int lo = INT_MIN;
    const int hi = static_cast<int>(static_cast<std::int64_t>(lo) + 3 * (std::int64_t{1} << 30));
    const std::int64_t thirdEnd = static_cast<std::int64_t>(lo) + (std::int64_t{1} << 30);
    constexpr int kDraws = 30000;
    int lowThird = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int r = random.Range(lo, hi);
        ASSERT_TRUE(r >= lo && r < hi) << r;
        lowThird += r < thirdEnd ? 1 : 0;
    }
    // The standard deviation is about 0.003, so 0.02 accepts chance but not the one half that a
    // plain modulo would give.
    EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.02);

    std::vector<int> dice(6);
    for (int i = 0; i < 60000; ++i) {
        dice[random.Range(0, 6)]++;
    }
    for (int face = 0; face < 6; ++face) {
        EXPECT_NEAR(dice[face], 10000, 500) << "face " << face;
    }
}

TEST(RandomTest, InsideUnitCircleIsUniformOverTheDisc) {
    Random random(31);
    constexpr int kDraws = 40000;
    int innerHalf = 0;  // radius below 0.5: a quarter of the area
    int outerRing = 0;  // radius above 0.9: 19% of the area, which a radius drawn uniformly would not fill
    std::vector<int> quadrants(4);
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec2 p = random.insideUnitCircle();
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        ASSERT_LE(r, 1.f + 1e-6f);
        innerHalf += r < 0.5f ? 1 : 0;
        outerRing += r > 0.9f ? 1 : 0;
        // x below zero adds 1 and y below zero adds 2, so (-0.3, 0.4) goes to quadrant 1 and
        // (-0.3, -0.4) to quadrant 3.
        quadrants[(p.x < 0.f ? 1 : 0) + (p.y < 0.f ? 2 : 0)]++;
    }
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.25, 0.015);
    EXPECT_NEAR(static_cast<double>(outerRing) / kDraws, 0.19, 0.015);
    for (int q = 0; q < 4; ++q) {
        EXPECT_NEAR(static_cast<double>(quadrants[q]) / kDraws, 0.25, 0.015) << "quadrant " << q;
    }
}

}  // namespace
}  // namespace hunt

namespace hunt {
namespace {

TEST(RandomSphereTest, PointsFillTheBallInEveryOctantAndRepeatWithTheSeed) {
    Random a(7), b(7);
    int octants[8] = {};
    int outerShell = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 p = a.insideUnitSphere();
        ASSERT_EQ(p, b.insideUnitSphere()) << "draw " << i;
        ASSERT_LE(glm::length(p), 1.f + 1e-6f);
        // Each comparison contributes one bit, so (0.2, -0.1, 0.5) lands in octant 1 + 4 = 5.
        ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
        // Uniform in volume: the shell beyond radius 0.8 holds 1 - 0.8^3 = 48.8% of the ball.
        outerShell += glm::length(p) > 0.8f;
    }
    for (int n : octants)
        EXPECT_NEAR(n, kDraws / 8, kDraws / 40);
    // Expects 1952 of 4000, give or take 120; a radius drawn uniformly would put only about 800
    // points out there.
    EXPECT_NEAR(outerShell, kDraws * 0.488, kDraws * 0.03);
}

}  // namespace
}  // namespace hunt

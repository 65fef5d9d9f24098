/*
 * Checks the mixer's volume arithmetic and its guard on stored values. Linear volumes become
 * decibels with a floor for silence, and named parameters accept finite numbers, clamped to the
 * range.
 */
#include <cmath>
#include <limits>

#include "support/world.h"

namespace hunt::test {
namespace {

TEST(AudioMixer, LinearVolumesConvertToDecibelsWithSilenceAtTheFloor) {
    struct Case {
        const char* name;
        float volume;
        float decibels;
    };
    // Decibels are 20 times the base-10 logarithm of the volume, so 0.1 gives -20 and 0.01 gives
    // -40. Zero, negatives and NaN have no finite logarithm and take the floor of -80.
    const Case cases[] = {
        {"full", 1.f, 0.f},
        {"a tenth", 0.1f, -20.f},
        {"a hundredth", 0.01f, -40.f},
        {"zero is silence", 0.f, -80.f},
        {"below zero is silence", -0.5f, -80.f},
        {"not a number is silence", std::numeric_limits<float>::quiet_NaN(), -80.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float db = AudioMixer::linearToDecibels(c.volume);
        EXPECT_TRUE(std::isfinite(db));
        EXPECT_NEAR(db, c.decibels, 1e-4f);
    }
}

TEST(AudioMixer, RefusesNonFiniteValuesAndClampsToItsRange) {
    CaptureLogSink log;
    ScopedLogSink scoped(log);
    AudioMixer mixer;
    EXPECT_FALSE(mixer.GetFloat("music"));
    EXPECT_TRUE(mixer.SetFloat("music", -6.f));
    EXPECT_FALSE(mixer.SetFloat("music", -std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(mixer.SetFloat("music", std::numeric_limits<float>::quiet_NaN()));
    // Both refused writes left the earlier value in place, and each logged one error.
    EXPECT_FLOAT_EQ(*mixer.GetFloat("music"), -6.f);
    int errors = 0;
    for (const auto& e : log.entries())
        errors += e.level == LogLevel::Error;
    EXPECT_EQ(errors, 2);
    // Finite but far too low, so it is clamped, not refused.
    mixer.SetFloat("SFX", -500.f);
    EXPECT_FLOAT_EQ(*mixer.GetFloat("SFX"), AudioMixer::kMinDecibels);
}

}  // namespace
}  // namespace hunt::test
